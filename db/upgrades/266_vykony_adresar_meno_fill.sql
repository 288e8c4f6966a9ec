update vykony a set a.adresar_meno=(select b.meno from adresar b where b.jedin=a.adresar)
where a.adresar is not null;

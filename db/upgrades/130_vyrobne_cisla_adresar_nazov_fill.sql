update vyrobne_cisla a set a.adresar_nazov=(select b.nazov_uplny from adresar b where b.jedin=a.adresar)
where a.adresar is not null;

update objednavky a set
  a.adresar_nazov=(select b.nazov_uplny from adresar b where b.jedin=a.adresar),
  a.stav_text=(select c.text from ponuky c where c.cislo=a.stav and c.zaradenie='stav');

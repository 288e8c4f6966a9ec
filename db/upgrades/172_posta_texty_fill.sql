update posta a set
  a.druh_posty_text=(select b.text from ponuky b where b.cislo=a.druh_posty and b.zaradenie='druh_posty'),
  a.posta_znacka_skratka=(select c.skratka from posta_znacky c where c.jedin=a.posta_znacka),
  a.adresar_nazov=(select d.nazov_uplny from adresar d where d.jedin=a.adresar);

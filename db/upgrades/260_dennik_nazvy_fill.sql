update dennik a set
  a.druh_dokladu_skratka=(select b.skratka from druhy_dokladov b where b.jedin=a.druh_dokladu),
  a.adresar_nazov=(select c.nazov_uplny from adresar c where c.jedin=a.adresar),
  a.clenenie_nazov=(select d.nazov from dennik_clenenie d where d.jedin=a.clenenie);

create descending index idx_dennik_vydaj_d on dennik(vydaj,druh_dokladu_skratka,datum,adresar_nazov,clenenie_nazov,popis,prijem);

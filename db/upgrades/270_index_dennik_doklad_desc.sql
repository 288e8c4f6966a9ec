create descending index idx_dennik_doklad_d on dennik(druh_dokladu_skratka,datum,adresar_nazov,clenenie_nazov,popis,prijem,vydaj);

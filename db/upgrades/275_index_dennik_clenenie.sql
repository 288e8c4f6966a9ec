create index idx_dennik_clenenie on dennik(clenenie_nazov,druh_dokladu_skratka,datum,adresar_nazov,popis,prijem,vydaj);

create index idx_dennik_doklad on dennik(druh_dokladu_skratka,datum,adresar_nazov,clenenie_nazov,popis,prijem,vydaj);

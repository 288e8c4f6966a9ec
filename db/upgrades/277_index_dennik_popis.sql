create index idx_dennik_popis on dennik(popis,druh_dokladu_skratka,datum,adresar_nazov,clenenie_nazov,prijem,vydaj);

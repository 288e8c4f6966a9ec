create index idx_dennik_partner on dennik(adresar_nazov,druh_dokladu_skratka,datum,clenenie_nazov,popis,prijem,vydaj);

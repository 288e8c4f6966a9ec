create index idx_dennik_prijem on dennik(prijem,druh_dokladu_skratka,datum,adresar_nazov,clenenie_nazov,popis,vydaj);

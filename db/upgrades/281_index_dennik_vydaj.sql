create index idx_dennik_vydaj on dennik(vydaj,druh_dokladu_skratka,datum,adresar_nazov,clenenie_nazov,popis,prijem);

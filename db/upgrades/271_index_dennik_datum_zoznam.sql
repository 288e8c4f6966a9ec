create index idx_dennik_datum_zoznam on dennik(datum,druh_dokladu_skratka,adresar_nazov,clenenie_nazov,popis,prijem,vydaj);

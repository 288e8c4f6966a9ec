create descending index idx_dennik_datum_zoznam_d on dennik(datum,druh_dokladu_skratka,adresar_nazov,clenenie_nazov,popis,prijem,vydaj);

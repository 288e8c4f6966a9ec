create descending index idx_vykony_datum_d on vykony(datum,adresar_meno,rozsah,cena_mj,cena,popis);

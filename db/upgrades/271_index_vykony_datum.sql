create index idx_vykony_datum on vykony(datum,adresar_meno,rozsah,cena_mj,cena,popis);

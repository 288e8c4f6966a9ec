create index idx_vykony_cena_mj on vykony(cena_mj,datum,adresar_meno,rozsah,cena,popis);

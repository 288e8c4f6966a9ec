create index idx_vykony_cena on vykony(cena,datum,adresar_meno,rozsah,cena_mj,popis);

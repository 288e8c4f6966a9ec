create index idx_vykony_rozsah on vykony(rozsah,datum,adresar_meno,cena_mj,cena,popis);

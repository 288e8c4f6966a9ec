create index idx_vykony_zakaznik on vykony(adresar_meno,datum,rozsah,cena_mj,cena,popis);

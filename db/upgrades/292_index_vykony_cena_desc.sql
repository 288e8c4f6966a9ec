create descending index idx_vykony_cena_d on vykony(cena,datum,adresar_meno,rozsah,cena_mj,popis);

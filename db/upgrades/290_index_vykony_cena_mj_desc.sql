create descending index idx_vykony_cena_mj_d on vykony(cena_mj,datum,adresar_meno,rozsah,cena,popis);

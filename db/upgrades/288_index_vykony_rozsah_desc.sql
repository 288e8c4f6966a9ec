create descending index idx_vykony_rozsah_d on vykony(rozsah,datum,adresar_meno,cena_mj,cena,popis);

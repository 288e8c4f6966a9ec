create descending index idx_vykony_popis_d on vykony(popis,datum,adresar_meno,rozsah,cena_mj,cena);

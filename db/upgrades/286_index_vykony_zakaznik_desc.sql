create descending index idx_vykony_zakaznik_d on vykony(adresar_meno,datum,rozsah,cena_mj,cena,popis);

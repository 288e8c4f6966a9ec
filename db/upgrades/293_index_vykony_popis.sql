create index idx_vykony_popis on vykony(popis,datum,adresar_meno,rozsah,cena_mj,cena);

create descending index idx_posta_adresar_zoznam_d on posta(adresar_nazov,rok,cislo);

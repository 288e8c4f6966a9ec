create descending index idx_posta_popis_zoznam_d on posta(popis,rok,cislo);

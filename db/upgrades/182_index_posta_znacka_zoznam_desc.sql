create descending index idx_posta_znacka_zoznam_d on posta(posta_znacka_skratka,rok,cislo);

create index idx_posta_znacka_zoznam on posta(posta_znacka_skratka,rok,cislo);

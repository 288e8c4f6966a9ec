create index idx_posta_popis_zoznam on posta(popis,rok,cislo);

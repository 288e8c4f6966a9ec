create index idx_posta_adresar_zoznam on posta(adresar_nazov,rok,cislo);

create descending index idx_posta_cislo_rok_d on posta(cislo,rok);

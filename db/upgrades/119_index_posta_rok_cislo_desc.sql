create descending index idx_posta_rok_cislo_d on posta(rok,cislo);

create index idx_posta_cislo_rok on posta(cislo,rok);

create index idx_temp_spracuj_cislo on temp_spracuj(cislo);

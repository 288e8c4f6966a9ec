create index idx_temp_spracuj_zaradenie on temp_spracuj(zaradenie);

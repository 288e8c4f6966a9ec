create index idx_ponuky_zaradenie_cislo on ponuky(zaradenie,cislo);

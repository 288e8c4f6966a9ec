create index idx_reklamacie_predmet on reklamacie(predmet);

drop index idx_reklamacie_predmet;

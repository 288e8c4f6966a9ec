create descending index idx_reklamacie_jedin_d on reklamacie(jedin);

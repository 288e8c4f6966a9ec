create descending index idx_reklamacie_predmet_jedin_d on reklamacie(predmet,jedin);

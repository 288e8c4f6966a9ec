create descending index idx_reklamacie_zmenene_jedin_d on reklamacie(zmenene,jedin);

create descending index idx_reklamacie_adresar_jedin_d on reklamacie(adresar_nazov,jedin);

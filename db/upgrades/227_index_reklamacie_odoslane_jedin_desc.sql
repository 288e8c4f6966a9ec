create descending index idx_reklamacie_odoslane_jedin_d on reklamacie(odoslane_nazov,jedin);

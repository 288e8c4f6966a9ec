create descending index idx_reklamacie_stav_jedin_d on reklamacie(stav_text,jedin);

create descending index idx_reklamacie_typ_jedin_d on reklamacie(typ_text,jedin);

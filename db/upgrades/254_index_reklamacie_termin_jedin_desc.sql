create descending index idx_reklamacie_termin_jedin_d on reklamacie(datum_predpokladany,jedin);

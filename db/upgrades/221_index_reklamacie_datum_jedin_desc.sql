create descending index idx_reklamacie_datum_jedin_d on reklamacie(datum,jedin);

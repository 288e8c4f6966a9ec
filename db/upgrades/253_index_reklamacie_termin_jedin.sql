create index idx_reklamacie_termin_jedin on reklamacie(datum_predpokladany,jedin);

create index idx_reklamacie_datum_jedin on reklamacie(datum,jedin);

drop index idx_reklamacie_datum;

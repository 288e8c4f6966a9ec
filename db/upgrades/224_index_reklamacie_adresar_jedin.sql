create index idx_reklamacie_adresar_jedin on reklamacie(adresar_nazov,jedin);

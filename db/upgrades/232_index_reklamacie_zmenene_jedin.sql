create index idx_reklamacie_zmenene_jedin on reklamacie(zmenene,jedin);

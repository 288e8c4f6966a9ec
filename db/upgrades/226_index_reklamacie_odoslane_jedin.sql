create index idx_reklamacie_odoslane_jedin on reklamacie(odoslane_nazov,jedin);

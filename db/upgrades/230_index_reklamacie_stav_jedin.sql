create index idx_reklamacie_stav_jedin on reklamacie(stav_text,jedin);

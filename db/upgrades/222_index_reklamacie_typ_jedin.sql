create index idx_reklamacie_typ_jedin on reklamacie(typ_text,jedin);

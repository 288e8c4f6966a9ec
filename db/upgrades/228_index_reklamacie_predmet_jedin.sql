create index idx_reklamacie_predmet_jedin on reklamacie(predmet,jedin);

create index idx_reklamacie_predmet_x on reklamacie computed by (upperkvo2(predmet));

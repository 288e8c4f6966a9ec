drop index idx_vyrobne_cisla_datum;

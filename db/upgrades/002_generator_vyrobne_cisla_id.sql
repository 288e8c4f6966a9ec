create generator vyrobne_cisla_id;

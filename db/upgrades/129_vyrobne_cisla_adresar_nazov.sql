alter table vyrobne_cisla add adresar_nazov vch_075;

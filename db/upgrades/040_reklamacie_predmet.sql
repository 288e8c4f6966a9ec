alter table reklamacie add predmet vch_075;

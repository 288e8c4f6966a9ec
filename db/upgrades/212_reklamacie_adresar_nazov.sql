alter table reklamacie add adresar_nazov vch_075;

alter table reklamacie add odoslane_nazov vch_075;

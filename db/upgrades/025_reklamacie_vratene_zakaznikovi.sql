alter table reklamacie add vratene_zakaznikovi d_boolean;

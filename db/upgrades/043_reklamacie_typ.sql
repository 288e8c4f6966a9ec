alter table reklamacie add typ d_smallint;

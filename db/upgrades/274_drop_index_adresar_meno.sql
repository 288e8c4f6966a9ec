drop index idx_adresar_meno;

drop index idx_adresar_ulica;

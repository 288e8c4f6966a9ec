drop index idx_adresar_mesto;

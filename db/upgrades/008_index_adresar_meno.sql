create index idx_adresar_meno on adresar(meno);

create index idx_adresar_mesto on adresar(mesto);

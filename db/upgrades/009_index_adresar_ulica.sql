create index idx_adresar_ulica on adresar(ulica);

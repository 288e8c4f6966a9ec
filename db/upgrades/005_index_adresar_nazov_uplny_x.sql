create index idx_adresar_nazov_uplny_X on adresar(nazov_uplny_X);

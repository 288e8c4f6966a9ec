create index idx_adresar_nazov_uplny on adresar(nazov_uplny);

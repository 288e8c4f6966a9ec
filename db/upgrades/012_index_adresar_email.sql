create index idx_adresar_email on adresar(email);

drop index idx_adresar_email;

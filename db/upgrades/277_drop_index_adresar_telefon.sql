drop index idx_adresar_telefon;

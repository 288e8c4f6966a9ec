create index idx_adresar_telefon on adresar(telefon);

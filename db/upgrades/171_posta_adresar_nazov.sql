alter table posta add adresar_nazov vch_075;

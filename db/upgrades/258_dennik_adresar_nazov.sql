alter table dennik add adresar_nazov vch_075;

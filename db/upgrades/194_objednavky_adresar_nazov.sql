alter table objednavky add adresar_nazov vch_075;

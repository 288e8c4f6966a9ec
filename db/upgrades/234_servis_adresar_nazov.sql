alter table servis add adresar_nazov vch_075;

alter table vykony add adresar_meno vch_050;

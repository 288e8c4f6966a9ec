create index idx_objednavky_adresar_datum on objednavky(adresar_nazov,datum,jedin);

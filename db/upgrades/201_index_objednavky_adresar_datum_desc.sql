create descending index idx_objednavky_adresar_datum_d on objednavky(adresar_nazov,datum,jedin);

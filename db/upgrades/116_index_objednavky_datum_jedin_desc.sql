create descending index idx_objednavky_datum_jedin_d on objednavky(datum,jedin);

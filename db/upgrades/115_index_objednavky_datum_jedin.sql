create index idx_objednavky_datum_jedin on objednavky(datum,jedin);

create descending index idx_objednavky_typ_datum_d on objednavky(typ,datum,jedin);

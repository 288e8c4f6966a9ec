create index idx_objednavky_typ_datum on objednavky(typ,datum,jedin);

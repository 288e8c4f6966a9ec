create index idx_objednavky_typ on objednavky(typ);

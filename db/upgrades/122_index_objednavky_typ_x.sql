create index idx_objednavky_typ_x on objednavky computed by (upperkvo2(typ));

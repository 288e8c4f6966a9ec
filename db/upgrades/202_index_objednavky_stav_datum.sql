create index idx_objednavky_stav_datum on objednavky(stav_text,datum,jedin);

create descending index idx_objednavky_stav_datum_d on objednavky(stav_text,datum,jedin);

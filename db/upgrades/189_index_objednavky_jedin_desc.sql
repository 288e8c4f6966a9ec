create descending index idx_objednavky_jedin_d on objednavky(jedin);

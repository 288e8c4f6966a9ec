create descending index idx_objednavky_cn_datum_d on objednavky(computer_name,datum,jedin);

create index idx_objednavky_cn_datum on objednavky(computer_name,datum,jedin);

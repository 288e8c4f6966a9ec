create index idx_objednavky_cn on objednavky(computer_name);

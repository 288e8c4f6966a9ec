create index idx_objednavky_archiv_cn on objednavky_archiv(computer_name);

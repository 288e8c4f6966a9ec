drop index idx_objednavky_cn;

drop index idx_objednavky_typ;

create descending index idx_servis_jedin_d on servis(jedin);

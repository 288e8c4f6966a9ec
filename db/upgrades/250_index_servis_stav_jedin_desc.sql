create descending index idx_servis_stav_jedin_d on servis(stav_text,jedin);

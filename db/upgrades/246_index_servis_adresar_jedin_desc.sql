create descending index idx_servis_adresar_jedin_d on servis(adresar_nazov,jedin);

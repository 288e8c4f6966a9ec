create descending index idx_servis_zmenene_jedin_d on servis(zmenene,jedin);

create descending index idx_servis_predmet_jedin_d on servis(predmet,jedin);

create index idx_servis_predmet_jedin on servis(predmet,jedin);

create index idx_servis_predmet on servis(predmet);

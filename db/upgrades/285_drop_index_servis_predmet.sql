drop index idx_servis_predmet;

drop index idx_servis_datum;

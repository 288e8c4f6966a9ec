create index idx_servis_predmet_x on servis computed by (upperkvo2(predmet));

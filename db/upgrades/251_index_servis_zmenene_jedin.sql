create index idx_servis_zmenene_jedin on servis(zmenene,jedin);

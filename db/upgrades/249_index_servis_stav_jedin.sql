create index idx_servis_stav_jedin on servis(stav_text,jedin);

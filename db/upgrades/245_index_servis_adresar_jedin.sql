create index idx_servis_adresar_jedin on servis(adresar_nazov,jedin);

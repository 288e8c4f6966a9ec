create index idx_servis_typ_jedin on servis(typ_text,jedin);

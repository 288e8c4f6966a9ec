create descending index idx_servis_typ_jedin_d on servis(typ_text,jedin);

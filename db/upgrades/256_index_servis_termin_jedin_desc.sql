create descending index idx_servis_termin_jedin_d on servis(datum_predpokladany,jedin);

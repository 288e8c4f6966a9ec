create descending index idx_servis_datum_jedin_d on servis(datum,jedin);

create index idx_servis_datum_jedin on servis(datum,jedin);

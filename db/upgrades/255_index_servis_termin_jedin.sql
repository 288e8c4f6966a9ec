create index idx_servis_termin_jedin on servis(datum_predpokladany,jedin);

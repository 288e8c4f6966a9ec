alter table servis add prislusenstvo vch_075;

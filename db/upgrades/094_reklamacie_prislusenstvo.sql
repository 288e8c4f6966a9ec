alter table reklamacie add prislusenstvo vch_075;

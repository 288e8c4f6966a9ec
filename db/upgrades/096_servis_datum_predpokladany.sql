alter table servis add datum_predpokladany d_date;

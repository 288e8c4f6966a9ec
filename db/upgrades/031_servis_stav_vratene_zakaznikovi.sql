alter table servis add stav d_smallint, add vratene_zakaznikovi d_boolean;

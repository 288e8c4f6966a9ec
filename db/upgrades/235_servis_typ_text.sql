alter table servis add typ_text vch_050;

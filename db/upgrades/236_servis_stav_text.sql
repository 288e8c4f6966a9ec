alter table servis add stav_text vch_050;

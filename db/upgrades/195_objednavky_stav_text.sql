alter table objednavky add stav_text vch_050;

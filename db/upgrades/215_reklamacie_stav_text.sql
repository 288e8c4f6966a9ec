alter table reklamacie add stav_text vch_050;

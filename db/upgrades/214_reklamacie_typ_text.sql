alter table reklamacie add typ_text vch_050;

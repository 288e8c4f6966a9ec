alter table reklamacie add datum_predpokladany d_date;

alter table reklamacie add cena d_money;

alter table reklamacie drop typ;

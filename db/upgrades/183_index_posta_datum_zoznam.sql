create index idx_posta_datum_zoznam on posta(datum,rok,cislo);

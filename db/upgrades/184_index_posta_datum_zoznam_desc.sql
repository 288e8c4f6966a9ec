create descending index idx_posta_datum_zoznam_d on posta(datum,rok,cislo);

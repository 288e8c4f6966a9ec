create descending index idx_vyrobne_cisla_zoznam_d on vyrobne_cisla(datum,typ,cislo,adresar_nazov);

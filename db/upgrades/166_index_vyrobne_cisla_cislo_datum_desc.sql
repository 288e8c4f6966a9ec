create descending index idx_vyrobne_cisla_cislo_datum_d on vyrobne_cisla(cislo,datum,typ,adresar_nazov);

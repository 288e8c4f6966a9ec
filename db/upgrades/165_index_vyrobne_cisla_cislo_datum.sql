create index idx_vyrobne_cisla_cislo_datum on vyrobne_cisla(cislo,datum,typ,adresar_nazov);

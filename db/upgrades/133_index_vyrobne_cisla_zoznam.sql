create index idx_vyrobne_cisla_zoznam on vyrobne_cisla(datum,typ,cislo,adresar_nazov);

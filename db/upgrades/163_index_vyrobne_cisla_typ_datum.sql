create index idx_vyrobne_cisla_typ_datum on vyrobne_cisla(typ,datum,cislo,adresar_nazov);

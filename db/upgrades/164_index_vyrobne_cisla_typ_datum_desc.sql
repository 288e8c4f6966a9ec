create descending index idx_vyrobne_cisla_typ_datum_d on vyrobne_cisla(typ,datum,cislo,adresar_nazov);

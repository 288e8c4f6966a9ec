create descending index idx_vyrobne_cisla_dodavatel_d on vyrobne_cisla(adresar_nazov,datum,typ,cislo);

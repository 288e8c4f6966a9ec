create index idx_vyrobne_cisla_dodavatel on vyrobne_cisla(adresar_nazov,datum,typ,cislo);

create descending index idx_dennik_partner_d on dennik(adresar_nazov,druh_dokladu_skratka,datum,clenenie_nazov,popis,prijem,vydaj);

create descending index idx_adresar_zoznam_d on adresar(meno,ulica,mesto,telefon,email);

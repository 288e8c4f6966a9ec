create descending index idx_adresar_telefon_zoznam_d on adresar(telefon,meno,ulica,mesto,email);

create descending index idx_adresar_ulica_zoznam_d on adresar(ulica,meno,mesto,telefon,email);

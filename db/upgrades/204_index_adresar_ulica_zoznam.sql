create index idx_adresar_ulica_zoznam on adresar(ulica,meno,mesto,telefon,email);

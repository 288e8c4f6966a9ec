create index idx_adresar_telefon_zoznam on adresar(telefon,meno,ulica,mesto,email);

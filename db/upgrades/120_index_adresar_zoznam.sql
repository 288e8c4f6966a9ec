create index idx_adresar_zoznam on adresar(meno,ulica,mesto,telefon,email);

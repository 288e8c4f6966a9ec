create descending index idx_adresar_mesto_zoznam_d on adresar(mesto,meno,ulica,telefon,email);

create index idx_adresar_mesto_zoznam on adresar(mesto,meno,ulica,telefon,email);

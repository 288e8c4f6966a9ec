create index idx_adresar_email_zoznam on adresar(email,meno,ulica,mesto,telefon);

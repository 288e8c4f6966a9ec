create descending index idx_adresar_email_zoznam_d on adresar(email,meno,ulica,mesto,telefon);

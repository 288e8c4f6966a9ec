alter table posta add posta_znacka_skratka vch_005;

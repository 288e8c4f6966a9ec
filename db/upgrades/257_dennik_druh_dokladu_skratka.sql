alter table dennik add druh_dokladu_skratka vch_005;

alter table posta add druh_posty_text vch_050;

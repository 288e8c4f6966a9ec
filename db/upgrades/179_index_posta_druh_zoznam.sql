create index idx_posta_druh_zoznam on posta(druh_posty_text,rok,cislo);

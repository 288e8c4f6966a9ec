create descending index idx_posta_druh_zoznam_d on posta(druh_posty_text,rok,cislo);

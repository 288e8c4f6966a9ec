execute procedure nastavenia_zapis('POSTA_STAV_ODOSLANIA_VISIBLE','',1);

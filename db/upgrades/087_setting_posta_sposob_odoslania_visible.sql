execute procedure nastavenia_zapis('POSTA_SPOSOB_ODOSLANIA_VISIBLE','',1);

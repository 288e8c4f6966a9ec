execute procedure nastavenia_zapis('POSTA_ZAEVIDOVAL_VISIBLE','',1);

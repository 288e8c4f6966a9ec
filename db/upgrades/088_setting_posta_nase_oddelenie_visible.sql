execute procedure nastavenia_zapis('POSTA_NASE_ODDELENIE_VISIBLE','',1);

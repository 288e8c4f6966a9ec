execute procedure nastavenia_zapis('VYR_CISLA_TYPDNI','',14);

alter table vyrobne_cisla drop constraint fk_adresar_adresar;

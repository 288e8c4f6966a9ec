alter table nastavenia add obrazok d_blob;

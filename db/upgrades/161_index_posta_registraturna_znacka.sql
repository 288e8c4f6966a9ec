create index idx_posta_registraturna_znacka on posta computed by (registraturna_znacka collate win1250);

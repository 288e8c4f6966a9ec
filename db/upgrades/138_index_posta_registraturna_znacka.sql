create index idx_posta_registraturna_znacka on posta(registraturna_znacka);

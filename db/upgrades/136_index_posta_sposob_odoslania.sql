create index idx_posta_sposob_odoslania on posta(sposob_odoslania);

create index idx_posta_zaevidoval on posta(zaevidoval);

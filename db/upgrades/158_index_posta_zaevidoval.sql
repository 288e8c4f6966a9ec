create index idx_posta_zaevidoval on posta computed by (zaevidoval collate win1250);

create index idx_posta_sposob_odoslania on posta computed by (sposob_odoslania collate win1250);

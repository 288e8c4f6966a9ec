create index idx_posta_nase_oddelenie on posta computed by (nase_oddelenie collate win1250);

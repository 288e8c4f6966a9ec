create index idx_posta_nase_oddelenie on posta(nase_oddelenie);

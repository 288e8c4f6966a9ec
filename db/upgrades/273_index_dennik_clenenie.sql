create index idx_dennik_clenenie on dennik(clenenie);

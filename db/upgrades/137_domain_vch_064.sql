create domain vch_064 as varchar(64) character set win1250 collate pxw_csy;

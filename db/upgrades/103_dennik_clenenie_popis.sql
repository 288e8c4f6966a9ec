alter table DENNIK_CLENENIE add popis vch_050;

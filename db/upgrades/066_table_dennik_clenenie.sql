create table dennik_clenenie (
  jedin d_integer not null,
  nazov vch_025,
  druh_pohybu d_smallint,
  constraint PK_DENNIK_CLENENIE primary key (jedin)
);

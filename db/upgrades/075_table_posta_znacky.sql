create table posta_znacky (
  jedin d_integer not null,
  skratka vch_005,
  nazov vch_025,
  lehota d_smallint,
  constraint PK_POSTA_ZNACKY primary key (jedin)
);

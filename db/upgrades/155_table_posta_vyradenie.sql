create table posta_vyradenie (
  jedin d_integer not null,
  datum d_timestamp,
  computer_name vch_050,
  ku_dnu d_date,
  pocet d_integer,
  constraint PK_POSTA_VYRADENIE primary key (jedin)
);

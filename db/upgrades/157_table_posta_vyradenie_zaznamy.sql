create table posta_vyradenie_zaznamy (
  jedin d_integer not null,
  vyradenie d_integer not null,
  posta d_integer,
  rok d_smallint,
  cislo d_integer,
  znacka vch_005,
  lehota_skartacie d_integer,
  popis vch_075,
  constraint PK_POSTA_VYRADENIE_ZAZNAMY primary key (jedin),
  constraint FK_POSTA_VYRADENIE_ZAZNAMY foreign key (vyradenie) references posta_vyradenie(jedin) on update cascade on delete cascade
);

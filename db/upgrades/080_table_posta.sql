create table posta (
  jedin d_integer not null,
  rok d_smallint,
  cislo d_integer,
  druh_posty d_smallint,
  posta_znacka d_integer,
  datum d_date,
  datum_skartacie d_date,
  lehota_skartacie d_integer,
  adresar d_integer,
  oddelenie vch_075,
  popis vch_075,
  registraturna_znacka vch_025,
  poznamka d_memo,
  constraint PK_POSTA primary key (jedin),
  constraint FK_POSTA_POSTA_ZNACKY foreign key (posta_znacka) references posta_znacky(jedin) on update cascade,
  constraint FK_POSTA_ADRESAR foreign key (adresar) references adresar(jedin) on update cascade
);

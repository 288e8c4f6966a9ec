create table vykony (
  jedin d_integer not null,
  datum d_date,
  adresar d_integer,
  rozsah d_money,
  cena_mj d_money,
  cena d_money,
  popis vch_075,
  poznamka d_memo,
  constraint PK_VYKONY primary key (jedin),
  constraint FK_VYKONY_ADRESAR foreign key (adresar) references adresar(jedin) on update cascade
);

create table vyrobne_cisla (
  jedin d_integer not null,
  datum d_date,
  adresar d_integer,
  typ vch_075,
  cislo vch_075,
  constraint pk_vyrobne_cisla primary key (jedin),
  constraint fk_adresar_adresar foreign key (adresar) references adresar(jedin) on update cascade
);

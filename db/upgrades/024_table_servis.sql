create table servis (
  jedin d_integer not null,
  datum d_date,
  adresar d_integer,
  typ d_smallint,
  predmet vch_075,
  cislo vch_075,
  popis d_memo,
  poznamka d_memo,
  datum_vratenia d_date,
  constraint pk_servis primary key (jedin),
  constraint fk_servis_adresar foreign key (adresar) references adresar(jedin) on update cascade
);

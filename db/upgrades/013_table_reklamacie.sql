create table reklamacie (
  jedin d_integer not null,
  datum d_date,
  adresar d_integer,
  typ vch_075,
  cislo vch_075,
  zavada d_memo,
  datum_vratenia d_date,
  stav d_smallint,
  constraint pk_reklamacie primary key (jedin),
  constraint fk_reklamacie_adresar foreign key (adresar) references adresar(jedin) on update cascade
);

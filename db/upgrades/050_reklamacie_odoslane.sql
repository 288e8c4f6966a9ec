alter table reklamacie
  add odoslane_datum d_date,
  add odoslane_adresar d_integer,
  add constraint fk_reklamacie_odoslane_adresar
    foreign key (odoslane_adresar) references adresar(jedin) on update cascade;

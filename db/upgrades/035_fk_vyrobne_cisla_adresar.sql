alter table vyrobne_cisla add constraint fk_vyrobne_cisla_adresar
  foreign key (adresar) references adresar(jedin) on update cascade;

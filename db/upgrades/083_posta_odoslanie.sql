alter table posta
  add stav_odoslania d_smallint,
  add sposob_odoslania vch_025,
  add nase_oddelenie vch_075,
  add zaevidoval vch_075,
  add constraint UK_POSTA_ROK_CISLO unique (ROK,CISLO);

create table temp_spracuj (
  jedin d_integer not null,
  cislo d_integer,
  zaradenie vch_025,
  connection_id d_integer,
  constraint pk_temp_spracuj primary key (jedin)
);

create table zalohy (
  jedin d_integer not null,
  subor varchar(255) character set win1250,
  velkost bigint,
  sha256 char(64) character set ascii,
  vytvorena d_timestamp,
  constraint pk_zalohy primary key (jedin)
);

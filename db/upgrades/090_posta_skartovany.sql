alter table posta add skartovany d_boolean;

alter table druhy_dokladov add skratka vch_005;

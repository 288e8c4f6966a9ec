alter table pristupy
  add vykony_select d_boolean,
  add vykony_insert d_boolean,
  add vykony_update d_boolean,
  add vykony_delete d_boolean;

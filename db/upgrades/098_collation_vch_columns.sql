execute block
as
  declare variable tabulka varchar(31);
  declare variable stlpec varchar(31);
  declare variable domena varchar(31);
begin
  /* A column with a collation of its own goes back to its domain's PXW_CSY. */
  for select trim(rdb$relation_name), trim(rdb$field_name), trim(rdb$field_source)
      from rdb$relation_fields
      where rdb$field_source starting 'VCH_'
        and rdb$collation_id is not null and rdb$collation_id <> 1
      into :tabulka, :stlpec, :domena do
    execute statement 'alter table "' || tabulka || '" alter "' || stlpec || '" type "' || domena || '"';
end

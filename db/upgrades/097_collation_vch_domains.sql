execute block
as
  declare variable domena varchar(63);
  declare variable sprava varchar(200);
  declare variable chyba integer;
begin
  /* Firebird 3 refuses writes to RDB$FIELDS and cannot change a domain's
     collation in place; the base schema declares the VCH_ domains with
     PXW_CSY, so here they are only checked. */
  for select trim(rdb$field_name) from rdb$fields
      where rdb$field_name starting 'VCH_'
        and (rdb$character_set_id is distinct from 51 or rdb$collation_id is distinct from 1)
      into :domena do
  begin
    /* No exception of its own exists for this: a failed conversion carries
       the text, which the server takes only up to 52 characters long. */
    sprava = domena || ' nie je WIN1250/PXW_CSY';
    chyba = cast(sprava as integer);
  end
end

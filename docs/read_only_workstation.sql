-- A workstation that may look at everything but change nothing.
-- Its database user may read every table and view, and write only the
-- scratch list the program fills when it prints. Run as SYSDBA after
--   create user PREDAJNA password '...';
-- (rename PREDAJNA below to the workstation's user):
--   isql-fb -ch WIN1250 -user SYSDBA -i read_only_workstation.sql host:/path/file.fdb
-- and put User_Name=PREDAJNA with its password into that workstation's
-- Vovezaduva.ini.
set term ^ ;
execute block as
  declare variable t varchar(63);
begin
  for select trim(rdb$relation_name) from rdb$relations
      where coalesce(rdb$system_flag, 0) = 0
      into :t do
    execute statement 'grant select on "' || :t || '" to user PREDAJNA';
  execute statement 'grant insert, delete on temp_spracuj to user PREDAJNA';
  execute statement 'grant usage on generator temp_spracuj_id to user PREDAJNA';
end^
set term ; ^
commit;

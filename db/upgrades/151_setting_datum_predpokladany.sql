execute block
as
  declare variable dni numeric(15,3);
begin
  /* Days to a new case's expected date: a complaint gets the legal days, a
     service job a week. A database that lacks them (no row, or 0, which
     made every case overdue the day after) gets them; other values stay. */
  select first 1 cislo from nastavenia where premenna='REKLAMACIE_LEHOTA_DNI' into :dni;
  if (dni is null or dni <= 0) then
    dni = 30;
  if (not exists(select 1 from nastavenia
                 where premenna='REKLAMACIE_DATUM_PREDPOKLADANY' and cislo > 0)) then
    execute procedure nastavenia_zapis('REKLAMACIE_DATUM_PREDPOKLADANY', '', :dni);
  if (not exists(select 1 from nastavenia
                 where premenna='SERVIS_DATUM_PREDPOKLADANY' and cislo > 0)) then
    execute procedure nastavenia_zapis('SERVIS_DATUM_PREDPOKLADANY', '', 7);
end

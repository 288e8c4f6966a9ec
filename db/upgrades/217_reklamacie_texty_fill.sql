execute block as
  declare x integer;
begin
  x = rdb$set_context('USER_TRANSACTION', 'KOPIE_TEXTOV', '1');
  update reklamacie a set
    a.adresar_nazov=(select b.nazov_uplny from adresar b where b.jedin=a.adresar),
    a.odoslane_nazov=(select e.nazov_uplny from adresar e where e.jedin=a.odoslane_adresar),
    a.typ_text=(select d.text from ponuky d where d.cislo=a.typ and d.zaradenie='typ_opravy'),
    a.stav_text=(select c.text from ponuky c where c.cislo=a.stav and c.zaradenie='stav_reklamacie');
  x = rdb$set_context('USER_TRANSACTION', 'KOPIE_TEXTOV', null);
end

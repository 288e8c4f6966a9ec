CREATE PROCEDURE HODNOTY_STLPCA (
    TABULKA VARCHAR (31),
    STLPEC VARCHAR (31))
RETURNS (
    HODNOTA VARCHAR (75) CHARACTER SET WIN1250 COLLATE PXW_CSY)
AS
  declare variable DALSIA VARCHAR (300);
BEGIN
  /* The distinct non-empty texts of an indexed column in its order: one
     step along the index from each value to the next, however many rows
     carry it, instead of reading and sorting every row. */
  DALSIA = 'select min(' || STLPEC || ') from ' || TABULKA || ' where ' || STLPEC || ' > ?';
  EXECUTE STATEMENT (DALSIA) ('') INTO :HODNOTA;
  WHILE (HODNOTA IS NOT NULL) DO
  BEGIN
    SUSPEND;
    EXECUTE STATEMENT (DALSIA) (HODNOTA) INTO :HODNOTA;
  END
END

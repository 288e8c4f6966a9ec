CREATE PROCEDURE HODNOTY_STLPCA (
    TABULKA VARCHAR (31),
    STLPEC VARCHAR (31))
RETURNS (
    HODNOTA VARCHAR (75) CHARACTER SET WIN1250 COLLATE PXW_CSY)
AS
  declare variable DALSIA VARCHAR (300);
BEGIN
  /* The distinct texts of a column with an index on (column collate win1250),
     one step along that index from each text to the next, however many rows
     carry it, instead of reading and sorting every row. The step starts at
     the text followed by the lowest character: a bound of ">" would still
     walk every row equal to the text. In byte order nothing lies between. */
  DALSIA = 'select min(' || STLPEC || ' collate win1250) from ' || TABULKA
        || ' where ' || STLPEC || ' collate win1250 >= ?';
  EXECUTE STATEMENT (DALSIA) (ASCII_CHAR(1)) INTO :HODNOTA;
  WHILE (HODNOTA IS NOT NULL) DO
  BEGIN
    IF (TRIM(HODNOTA) <> '') THEN
      SUSPEND;
    EXECUTE STATEMENT (DALSIA) (HODNOTA || ASCII_CHAR(1)) INTO :HODNOTA;
  END
END

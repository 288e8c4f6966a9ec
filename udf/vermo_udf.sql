/*
  Vermo_UDF: the declarations of every function of the server library.

  Run it on a database with isql, as its owner or SYSDBA:
      isql -user SYSDBA -password ... -ch WIN1250 -i vermo_udf.sql host:/path/database.fdb
  The server must find Vermo_UDF.so in a folder that its firebird.conf allows
  (UdfAccess = Restrict <folder>).

  A function is declared only when the database has none of that name yet, so
  the script may run again and on databases that already declare some of them
  (the base schema declares UpperKvo2, upgrade script 1 VERMO_UDF_VERSION).

  Text is Windows-1250. A text argument declared NULL receives SQL NULL as a
  null pointer: the case mappings then answer NULL, IsEmptyString 1,
  NumInWords "unknown language" for a NULL language, NULL for a NULL amount.
  Blob arguments and results are untyped BLOBs, since an external function
  declaration takes no sub-type; the bytes pass unchanged and a result can be
  stored in a text column or cast:
  cast(BlobUpper(x) as blob sub_type text character set win1250).
*/

SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE PROCEDURE declare_missing(name VARCHAR(31), declaration VARCHAR(2000))
  AS
  BEGIN
    IF (NOT EXISTS(SELECT 1 FROM rdb$functions
                   WHERE rdb$function_name = UPPER(:name) AND rdb$package_name IS NULL)) THEN
      EXECUTE STATEMENT :declaration;
  END
BEGIN
  /* The library's version, 1.4.0.7; the program checks it after connecting. */
  EXECUTE PROCEDURE declare_missing('VERMO_UDF_VERSION', '
    DECLARE EXTERNAL FUNCTION VERMO_UDF_VERSION
      RETURNS CSTRING(20) FREE_IT
      ENTRY_POINT ''Version'' MODULE_NAME ''Vermo_UDF''');

  /* The remainder of a division truncated toward zero; 0 for a divisor of 0. */
  EXECUTE PROCEDURE declare_missing('Modulo', '
    DECLARE EXTERNAL FUNCTION Modulo
      INTEGER, INTEGER
      RETURNS INTEGER BY VALUE
      ENTRY_POINT ''Modulo'' MODULE_NAME ''Vermo_UDF''');

  /* Upper and lower case by the Windows-1250 case pairs. */
  EXECUTE PROCEDURE declare_missing('UpperKvo', '
    DECLARE EXTERNAL FUNCTION UpperKvo
      CSTRING(255) CHARACTER SET WIN1250 NULL
      RETURNS CSTRING(255) CHARACTER SET WIN1250 FREE_IT
      ENTRY_POINT ''UpperKvo'' MODULE_NAME ''Vermo_UDF''');

  EXECUTE PROCEDURE declare_missing('LowerKvo', '
    DECLARE EXTERNAL FUNCTION LowerKvo
      CSTRING(255) CHARACTER SET WIN1250 NULL
      RETURNS CSTRING(255) CHARACTER SET WIN1250 FREE_IT
      ENTRY_POINT ''LowerKvo'' MODULE_NAME ''Vermo_UDF''');

  /* The search key: capitals without the Slovak, Czech and Polish accents. */
  EXECUTE PROCEDURE declare_missing('UpperKvo2', '
    DECLARE EXTERNAL FUNCTION UpperKvo2
      CSTRING(255) CHARACTER SET WIN1250 NULL
      RETURNS CSTRING(255) CHARACTER SET WIN1250 FREE_IT
      ENTRY_POINT ''UpperKvo2'' MODULE_NAME ''Vermo_UDF''');

  /* 1 for NULL or a text of blanks only (within its first 255 characters). */
  EXECUTE PROCEDURE declare_missing('IsEmptyString', '
    DECLARE EXTERNAL FUNCTION IsEmptyString
      CSTRING(255) CHARACTER SET WIN1250 NULL
      RETURNS INTEGER BY VALUE
      ENTRY_POINT ''IsEmptyString'' MODULE_NAME ''Vermo_UDF''');

  /* An amount with a decimal comma, grouped by three; decimals 0 to 18.
     431 characters hold the largest double with 18 decimals. */
  EXECUTE PROCEDURE declare_missing('Num2Text', '
    DECLARE EXTERNAL FUNCTION Num2Text
      DOUBLE PRECISION NULL, INTEGER
      RETURNS CSTRING(431) CHARACTER SET WIN1250 FREE_IT
      ENTRY_POINT ''Num2Text'' MODULE_NAME ''Vermo_UDF''');

  /* The whole part of an amount in Slovak words; the language must be SVK.
     The second argument is not read. */
  EXECUTE PROCEDURE declare_missing('NumInWords', '
    DECLARE EXTERNAL FUNCTION NumInWords
      DOUBLE PRECISION NULL, INTEGER, CSTRING(32) CHARACTER SET WIN1250 NULL
      RETURNS CSTRING(255) CHARACTER SET WIN1250 FREE_IT
      ENTRY_POINT ''NumInWords'' MODULE_NAME ''Vermo_UDF''');

  /* a followed by b; a NULL blob adds nothing. */
  EXECUTE PROCEDURE declare_missing('BlobCat', '
    DECLARE EXTERNAL FUNCTION BlobCat
      BLOB, BLOB, BLOB
      RETURNS PARAMETER 3
      ENTRY_POINT ''BlobCat'' MODULE_NAME ''Vermo_UDF''');

  /* a followed by a text. */
  EXECUTE PROCEDURE declare_missing('BlobCatStr', '
    DECLARE EXTERNAL FUNCTION BlobCatStr
      BLOB, CSTRING(32765) CHARACTER SET WIN1250 NULL, BLOB
      RETURNS PARAMETER 3
      ENTRY_POINT ''BlobCatStr'' MODULE_NAME ''Vermo_UDF''');

  /* a with a-z turned into A-Z; accented letters stay. */
  EXECUTE PROCEDURE declare_missing('BlobUpper', '
    DECLARE EXTERNAL FUNCTION BlobUpper
      BLOB, BLOB
      RETURNS PARAMETER 2
      ENTRY_POINT ''BlobUpper'' MODULE_NAME ''Vermo_UDF''');

  /* 1 when both blobs hold the same bytes (or both are NULL), else 0. */
  EXECUTE PROCEDURE declare_missing('BlobComp', '
    DECLARE EXTERNAL FUNCTION BlobComp
      BLOB, BLOB
      RETURNS INTEGER BY VALUE
      ENTRY_POINT ''BlobComp'' MODULE_NAME ''Vermo_UDF''');

  /* As BlobComp, with a-z equal to A-Z. */
  EXECUTE PROCEDURE declare_missing('BlobIComp', '
    DECLARE EXTERNAL FUNCTION BlobIComp
      BLOB, BLOB
      RETURNS INTEGER BY VALUE
      ENTRY_POINT ''BlobIComp'' MODULE_NAME ''Vermo_UDF''');

  /* A blob holding the text. */
  EXECUTE PROCEDURE declare_missing('StrBlob', '
    DECLARE EXTERNAL FUNCTION StrBlob
      CSTRING(32765) CHARACTER SET WIN1250 NULL, BLOB
      RETURNS PARAMETER 2
      ENTRY_POINT ''StrBlob'' MODULE_NAME ''Vermo_UDF''');

  /* The text wrapped into lines of the width with CR LF, never inside quotes. */
  EXECUTE PROCEDURE declare_missing('BlobWrap', '
    DECLARE EXTERNAL FUNCTION BlobWrap
      BLOB, INTEGER, BLOB
      RETURNS PARAMETER 3
      ENTRY_POINT ''BlobWrap'' MODULE_NAME ''Vermo_UDF''');
END^

SET TERM ; ^

COMMIT;

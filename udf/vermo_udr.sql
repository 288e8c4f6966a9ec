/*
  vermo_udr: the declarations of every function of the server library as
  external routines of Firebird's UDR engine, for Firebird 3, 4 and 5 (where
  legacy external functions are off or gone).

  Run it on a database with isql, as its owner or SYSDBA:
      isql -user SYSDBA -password ... -ch WIN1250 -i vermo_udr.sql host:/path/database.fdb
  The server must find libvermo_udr.so in a folder named by the path setting
  of its plugins.conf (Config = UDR_config { path = ... }); a declaration
  loads the module at once and fails when the server cannot find it.

  A function is declared only when the database has none of that name yet, so
  the script may run again. A name the database already declares as a legacy
  external function (the base schema declares UpperKvo2, upgrade script 1
  VERMO_UDF_VERSION) stays as it is: the list at the end shows, for each
  function, whether the database reaches it through the UDR engine or as a
  legacy UDF.

  The functions give the same results as those of vermo_udf.sql, NULLs
  included: a text argument ends at its first zero byte, as a CSTRING does; a
  NULL number of Modulo, Num2Text's decimals, NumInWords' second argument or
  BlobWrap's width reads as 0; a NULL text gives NULL from the case mappings,
  1 from IsEmptyString, "unknown language" from NumInWords. Blob arguments and
  results are untyped BLOBs, as in the legacy declarations; a result can be
  stored in a text column or cast:
  cast(BlobUpper(x) as blob sub_type text character set win1250).

  The script stops at its first error (isql then exits with 1): a module the
  server cannot load ends it before the list, which is shown only when every
  function declared through the UDR engine could be called.
*/

SET BAIL ON;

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
    CREATE FUNCTION VERMO_UDF_VERSION
      RETURNS VARCHAR(20) CHARACTER SET WIN1250
      EXTERNAL NAME ''vermo_udr!Version'' ENGINE UDR');

  /* The remainder of a division truncated toward zero; 0 for a divisor of 0. */
  EXECUTE PROCEDURE declare_missing('Modulo', '
    CREATE FUNCTION Modulo (dividend INTEGER, divisor INTEGER)
      RETURNS INTEGER
      EXTERNAL NAME ''vermo_udr!Modulo'' ENGINE UDR');

  /* Upper and lower case by the Windows-1250 case pairs. */
  EXECUTE PROCEDURE declare_missing('UpperKvo', '
    CREATE FUNCTION UpperKvo (text VARCHAR(255) CHARACTER SET WIN1250)
      RETURNS VARCHAR(255) CHARACTER SET WIN1250
      EXTERNAL NAME ''vermo_udr!UpperKvo'' ENGINE UDR');

  EXECUTE PROCEDURE declare_missing('LowerKvo', '
    CREATE FUNCTION LowerKvo (text VARCHAR(255) CHARACTER SET WIN1250)
      RETURNS VARCHAR(255) CHARACTER SET WIN1250
      EXTERNAL NAME ''vermo_udr!LowerKvo'' ENGINE UDR');

  /* The search key: capitals without the Slovak, Czech and Polish accents. */
  EXECUTE PROCEDURE declare_missing('UpperKvo2', '
    CREATE FUNCTION UpperKvo2 (text VARCHAR(255) CHARACTER SET WIN1250)
      RETURNS VARCHAR(255) CHARACTER SET WIN1250
      EXTERNAL NAME ''vermo_udr!UpperKvo2'' ENGINE UDR');

  /* 1 for NULL or a text of blanks only (within its first 255 characters). */
  EXECUTE PROCEDURE declare_missing('IsEmptyString', '
    CREATE FUNCTION IsEmptyString (text VARCHAR(255) CHARACTER SET WIN1250)
      RETURNS INTEGER
      EXTERNAL NAME ''vermo_udr!IsEmptyString'' ENGINE UDR');

  /* An amount with a decimal comma, grouped by three; decimals 0 to 18.
     431 characters hold the largest double with 18 decimals. */
  EXECUTE PROCEDURE declare_missing('Num2Text', '
    CREATE FUNCTION Num2Text (amount DOUBLE PRECISION, decimals INTEGER)
      RETURNS VARCHAR(431) CHARACTER SET WIN1250
      EXTERNAL NAME ''vermo_udr!Num2Text'' ENGINE UDR');

  /* The whole part of an amount in Slovak words; the language must be SVK.
     The second argument is not read. */
  EXECUTE PROCEDURE declare_missing('NumInWords', '
    CREATE FUNCTION NumInWords (amount DOUBLE PRECISION, unused INTEGER,
                                lang VARCHAR(32) CHARACTER SET WIN1250)
      RETURNS VARCHAR(255) CHARACTER SET WIN1250
      EXTERNAL NAME ''vermo_udr!NumInWords'' ENGINE UDR');

  /* a followed by b; a NULL blob adds nothing. */
  EXECUTE PROCEDURE declare_missing('BlobCat', '
    CREATE FUNCTION BlobCat (a BLOB, b BLOB)
      RETURNS BLOB
      EXTERNAL NAME ''vermo_udr!BlobCat'' ENGINE UDR');

  /* a followed by a text. */
  EXECUTE PROCEDURE declare_missing('BlobCatStr', '
    CREATE FUNCTION BlobCatStr (a BLOB, s VARCHAR(32765) CHARACTER SET WIN1250)
      RETURNS BLOB
      EXTERNAL NAME ''vermo_udr!BlobCatStr'' ENGINE UDR');

  /* a with a-z turned into A-Z; accented letters stay. */
  EXECUTE PROCEDURE declare_missing('BlobUpper', '
    CREATE FUNCTION BlobUpper (a BLOB)
      RETURNS BLOB
      EXTERNAL NAME ''vermo_udr!BlobUpper'' ENGINE UDR');

  /* 1 when both blobs hold the same bytes (or both are NULL), else 0. */
  EXECUTE PROCEDURE declare_missing('BlobComp', '
    CREATE FUNCTION BlobComp (a BLOB, b BLOB)
      RETURNS INTEGER
      EXTERNAL NAME ''vermo_udr!BlobComp'' ENGINE UDR');

  /* As BlobComp, with a-z equal to A-Z. */
  EXECUTE PROCEDURE declare_missing('BlobIComp', '
    CREATE FUNCTION BlobIComp (a BLOB, b BLOB)
      RETURNS INTEGER
      EXTERNAL NAME ''vermo_udr!BlobIComp'' ENGINE UDR');

  /* A blob holding the text. */
  EXECUTE PROCEDURE declare_missing('StrBlob', '
    CREATE FUNCTION StrBlob (s VARCHAR(32765) CHARACTER SET WIN1250)
      RETURNS BLOB
      EXTERNAL NAME ''vermo_udr!StrBlob'' ENGINE UDR');

  /* The text wrapped into lines of the width with CR LF, never inside quotes. */
  EXECUTE PROCEDURE declare_missing('BlobWrap', '
    CREATE FUNCTION BlobWrap (a BLOB, width INTEGER)
      RETURNS BLOB
      EXTERNAL NAME ''vermo_udr!BlobWrap'' ENGINE UDR');
END^

SET TERM ; ^

COMMIT;

/* Each function declared through the UDR engine is called once, with NULL
   arguments: a declaration made earlier loads nothing, so a module the server
   cannot load (missing, or a path it has not read yet) fails here. */
SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE name VARCHAR(31);
  DECLARE arguments INTEGER;
  DECLARE call VARCHAR(400);
  DECLARE called INTEGER;
BEGIN
  FOR SELECT TRIM(f.rdb$function_name),
             (SELECT COUNT(*) FROM rdb$function_arguments a
               WHERE a.rdb$function_name = f.rdb$function_name AND a.rdb$package_name IS NULL
                 AND a.rdb$argument_position > 0)
        FROM rdb$functions f
        WHERE f.rdb$package_name IS NULL AND f.rdb$engine_name = 'UDR'
          AND f.rdb$entrypoint STARTING WITH 'vermo_udr!'
        INTO :name, :arguments DO
  BEGIN
    call = 'SELECT IIF(' || name || '(';
    WHILE (arguments > 0) DO
    BEGIN
      call = call || 'NULL' || IIF(arguments > 1, ', ', '');
      arguments = arguments - 1;
    END
    call = call || ') IS NULL, 1, 1) FROM rdb$database';
    EXECUTE STATEMENT call INTO :called;
  END
END^

SET TERM ; ^

COMMIT;

/* How the database reaches each function of the library now. */
SELECT CAST(TRIM(rdb$function_name) AS VARCHAR(31)) AS function_name,
       CAST(IIF(rdb$engine_name IS NULL, 'legacy UDF ' || TRIM(rdb$module_name),
                TRIM(rdb$engine_name) || ' ' || TRIM(rdb$entrypoint)) AS VARCHAR(60)) AS declared_as
  FROM rdb$functions
  WHERE rdb$package_name IS NULL
    AND rdb$function_name IN ('VERMO_UDF_VERSION', 'MODULO', 'UPPERKVO', 'LOWERKVO', 'UPPERKVO2',
                              'ISEMPTYSTRING', 'NUM2TEXT', 'NUMINWORDS', 'BLOBCAT', 'BLOBCATSTR',
                              'BLOBUPPER', 'BLOBCOMP', 'BLOBICOMP', 'STRBLOB', 'BLOBWRAP')
  ORDER BY 1;

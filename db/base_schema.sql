/* The base schema: what a database holds before upgrade 1. The database itself
   is created with default character set WIN1250 and dialect 3. */

CREATE DOMAIN d_integer AS INTEGER;
CREATE DOMAIN d_smallint AS SMALLINT;
CREATE DOMAIN d_boolean AS SMALLINT CHECK (VALUE IS NULL OR VALUE IN (0, 1));
CREATE DOMAIN d_date AS DATE;
CREATE DOMAIN D_TIMESTAMP AS TIMESTAMP;
CREATE DOMAIN d_memo AS BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET WIN1250;
CREATE DOMAIN vch_005 AS VARCHAR(5) CHARACTER SET WIN1250 COLLATE PXW_CSY;
CREATE DOMAIN vch_025 AS VARCHAR(25) CHARACTER SET WIN1250 COLLATE PXW_CSY;
CREATE DOMAIN vch_050 AS VARCHAR(50) CHARACTER SET WIN1250 COLLATE PXW_CSY;
CREATE DOMAIN vch_075 AS VARCHAR(75) CHARACTER SET WIN1250 COLLATE PXW_CSY;

/* NULL: a null argument arrives as a null pointer, so null stays null. */
DECLARE EXTERNAL FUNCTION UpperKvo2
    CSTRING(255) CHARACTER SET WIN1250 NULL
    RETURNS CSTRING(255) CHARACTER SET WIN1250 FREE_IT
    ENTRY_POINT 'UpperKvo2' MODULE_NAME 'Vermo_UDF';

CREATE GENERATOR adresar_id;
CREATE GENERATOR objednavky_id;
CREATE GENERATOR OBJEDNAVKY_CISLO;
CREATE GENERATOR ponuky_id;

CREATE TABLE adresar (
    jedin d_integer NOT NULL,
    meno vch_050,
    ulica vch_050,
    mesto vch_050,
    telefon vch_050,
    email vch_050,
    poznamka d_memo,
    nazov_uplny vch_075,
    nazov_uplny_X vch_075,
    CONSTRAINT pk_adresar PRIMARY KEY (jedin)
);

CREATE TABLE objednavky (
    jedin d_integer NOT NULL,
    datum D_TIMESTAMP,
    adresar d_integer,
    stav d_smallint,
    typ vch_025,
    popis d_memo,
    computer_name VARCHAR(15) CHARACTER SET WIN1250,
    CONSTRAINT pk_objednavky PRIMARY KEY (jedin),
    CONSTRAINT FK_OBJEDNAVKY_ADRESAR FOREIGN KEY (adresar) REFERENCES adresar (jedin) ON UPDATE CASCADE
);

CREATE TABLE objednavky_archiv (
    jedin d_integer NOT NULL,
    datum D_TIMESTAMP,
    adresar d_integer,
    stav d_smallint,
    typ vch_025,
    popis d_memo,
    computer_name VARCHAR(15) CHARACTER SET WIN1250,
    CONSTRAINT pk_objednavky_archiv PRIMARY KEY (jedin),
    CONSTRAINT FK_OBJEDNAVKY_ARCHIV_ADRESAR FOREIGN KEY (adresar) REFERENCES adresar (jedin) ON UPDATE CASCADE
);

CREATE TABLE ponuky (
    jedin d_integer NOT NULL,
    cislo d_smallint,
    text vch_050,
    zaradenie vch_025,
    poradie d_smallint,
    CONSTRAINT pk_ponuky PRIMARY KEY (jedin)
);

CREATE TABLE DATABASE_UPDATES (
    VERSION INTEGER NOT NULL,
    updated TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_DATABASE_UPDATES PRIMARY KEY (VERSION)
);

CREATE EXCEPTION OBJEDNAVKY_DELETE 'Objednávku v stave nevybavená alebo priebežná nie je možné vymazať.';

SET TERM ^ ;

CREATE TRIGGER ADRESAR_BIU FOR adresar
BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  NEW.nazov_uplny_X = UpperKvo2(NEW.nazov_uplny);
END^

/* The entry time belongs to the database, whatever a client sends. */
CREATE TRIGGER OBJEDNAVKY_BI FOR objednavky
BEFORE INSERT POSITION 0
AS
BEGIN
  NEW.datum = CURRENT_TIMESTAMP;
END^

/* States 0 "nevybavená" and 1 "priebežná" are open: such an order stays. */
CREATE TRIGGER OBJEDNAVKY_BD FOR objednavky
BEFORE DELETE POSITION 0
AS
BEGIN
  IF (OLD.stav IN (0, 1)) THEN
    EXCEPTION OBJEDNAVKY_DELETE;
END^

SET TERM ; ^

/* Order states. Code 10 only filters the orders list: states 0 to 8. */
INSERT INTO ponuky (jedin, cislo, text, zaradenie, poradie) VALUES (gen_id(ponuky_id, 1), 0, 'nevybavená', 'stav', 0);
INSERT INTO ponuky (jedin, cislo, text, zaradenie, poradie) VALUES (gen_id(ponuky_id, 1), 1, 'priebežná', 'stav', 1);
INSERT INTO ponuky (jedin, cislo, text, zaradenie, poradie) VALUES (gen_id(ponuky_id, 1), 2, 'objednaná u dodávateľa', 'stav', 2);
INSERT INTO ponuky (jedin, cislo, text, zaradenie, poradie) VALUES (gen_id(ponuky_id, 1), 3, 'pripravená na odber', 'stav', 3);
INSERT INTO ponuky (jedin, cislo, text, zaradenie, poradie) VALUES (gen_id(ponuky_id, 1), 8, 'odložená', 'stav', 8);
INSERT INTO ponuky (jedin, cislo, text, zaradenie, poradie) VALUES (gen_id(ponuky_id, 1), 9, 'vybavená', 'stav', 9);
INSERT INTO ponuky (jedin, cislo, text, zaradenie, poradie) VALUES (gen_id(ponuky_id, 1), 10, 'všetky nevybavené (0 - 8)', 'stav', 10);

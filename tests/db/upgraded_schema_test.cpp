// A base database brought to the supported version by the program's upgrade run
// holds the whole schema the modules rely on, under the stated names.
#include "db/upgrade_catalogue.h"
#include "platform/fb/error.h"
#include "shell/upgrade_runner.h"
#include "tests/support/test_database.h"

#include <QDateTime>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

using testsupport::TestDatabase;

namespace {

// Every row of a select as text (null as "<null>").
QList<QStringList> rows(TestDatabase& t, const QString& sql)
{
    // Each call opens and commits its own transaction, so every read sees what was committed
    // before it, including writes from another attachment, and no transaction is left open between
    // calls.
    fb::Transaction tr(t.db());
    tr.start();
    fb::Query q(t.db(), tr);
    // paramCheck is cleared before the text is set; none of the statements passed here bind
    // parameters, and some carry a colon inside a string literal.
    q.paramCheck = false;
    q.sql << sql;
    q.execute();
    // One inner list per result row, one string per column. Example: a two-column select over
    // three rows gives three lists of two strings; an empty result gives an empty list.
    QList<QStringList> out;
    while (!q.eof()) {
        QStringList r;
        // Nulls become the literal "<null>" and all other values are trimmed, so padded system
        // columns such as rdb$field_name compare equal to bare names like "JEDIN" in the
        // expectations.
        for (int i = 0; i < q.fieldCount(); ++i)
            r << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString().trimmed());
        out << r;
        q.next();
    }
    q.close();
    tr.commit();
    return out;
}

// Runs the catalogue's upgrades on t up to version, as the program does.
bool upgradeTo(TestDatabase& t, int version)
{
    // Built on the first call only, through a lambda that initializes the static; every later
    // upgradeTo in any test of the process reuses the same catalogue.
    static const db::MemoryTable catalogue = [] {
        db::MemoryTable md;
        db::loadUpgradeCatalogue(md);
        return md;
    }();
    // Progress messages go to a callback that drops them. The return value is the run's own
    // result, and callers wrap it in ASSERT_TRUE so a failed upgrade ends the test before any
    // check of the schema.
    shell::UpgradeRun run(t.db(), catalogue, [](const QString&) {});
    return run.run(version);
}

// Keeps only the first column of each row in a set, so repeated values collapse into one and row
// order is lost.
QSet<QString> names(TestDatabase& t, const QString& sql)
{
    QSet<QString> out;
    for (const QStringList& r : rows(t, sql))
        out << r.value(0);
    return out;
}

// Tests on this fixture start from a database already upgraded to the supported level.
class UpgradedSchema : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so a fresh database is made every time and rows
    // written by one test never reach another.
    TestDatabase t{TestDatabase::Level::Supported};
};

} // namespace

// Proves that the upgrade run writes one database_updates row per version, numbered without gaps
// from 1.
TEST_F(UpgradedSchema, RecordsEveryVersionOnce)
{
    // Grouping by version gives one row per recorded version with its count, ordered ascending.
    const QList<QStringList> r =
        rows(t, QStringLiteral("select version, count(*) from database_updates group by version order by version"));
    // Must equal VOVEZADUVA_TEST_SUPPORTED. Together with the loop this demands versions exactly
    // 1..N. Example: with N = 3 the rows must be {1,1}, {2,1}, {3,1}; a repeated run would show a
    // count of 2, and a skipped version would shift every later number.
    ASSERT_EQ(r.size(), VOVEZADUVA_TEST_SUPPORTED);
    for (int i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i][0].toInt(), i + 1);
        EXPECT_EQ(r[i][1], QStringLiteral("1"));
    }
}

// table -> "column:DOMAIN" of every column the upgrades leave in it, in no order.
TEST_F(UpgradedSchema, TablesHaveTheirColumnsOnTheirDomains)
{
    // Each value lists the space-separated "COLUMN:DOMAIN" pairs of one table. The check compares
    // sets, so any extra, missing or retyped column fails, but column order does not matter.
    const QMap<QString, QString> expected{
        {"VYROBNE_CISLA", "JEDIN:D_INTEGER DATUM:D_DATE ADRESAR:D_INTEGER TYP:VCH_075 CISLO:VCH_075 TYP_X:VCH_075 "
                          "DOKLAD_CISLO:VCH_025 ADRESAR_NAZOV:VCH_075"},
        {"REKLAMACIE", "JEDIN:D_INTEGER DATUM:D_DATE ADRESAR:D_INTEGER CISLO:VCH_075 ZAVADA:D_MEMO "
                       "DATUM_VRATENIA:D_DATE STAV:D_SMALLINT VRATENE_ZAKAZNIKOVI:D_BOOLEAN PREDMET:VCH_075 "
                       "TYP:D_SMALLINT ODOSLANE_DATUM:D_DATE ODOSLANE_ADRESAR:D_INTEGER PRISLUSENSTVO:VCH_075 "
                       "DATUM_PREDPOKLADANY:D_DATE CENA:D_MONEY ZMENENE:D_TIMESTAMP ADRESAR_NAZOV:VCH_075 "
                       "ODOSLANE_NAZOV:VCH_075 TYP_TEXT:VCH_050 STAV_TEXT:VCH_050"},
        {"SERVIS", "JEDIN:D_INTEGER DATUM:D_DATE ADRESAR:D_INTEGER TYP:D_SMALLINT PREDMET:VCH_075 CISLO:VCH_075 "
                   "POPIS:D_MEMO POZNAMKA:D_MEMO DATUM_VRATENIA:D_DATE STAV:D_SMALLINT VRATENE_ZAKAZNIKOVI:D_BOOLEAN "
                   "PRISLUSENSTVO:VCH_075 DATUM_PREDPOKLADANY:D_DATE ZMENENE:D_TIMESTAMP ADRESAR_NAZOV:VCH_075 "
                   "TYP_TEXT:VCH_050 STAV_TEXT:VCH_050"},
        {"TEMP_SPRACUJ", "JEDIN:D_INTEGER CISLO:D_INTEGER ZARADENIE:VCH_025 CONNECTION_ID:D_INTEGER"},
        {"NASTAVENIA", "JEDIN:D_INTEGER PREMENNA:VCH_050 TEXT:VCH_050 CISLO:NUMERIC(15,3) OBRAZOK:D_BLOB"},
        {"VYKONY", "JEDIN:D_INTEGER DATUM:D_DATE ADRESAR:D_INTEGER ROZSAH:D_MONEY CENA_MJ:D_MONEY CENA:D_MONEY "
                   "POPIS:VCH_075 POZNAMKA:D_MEMO ADRESAR_MENO:VCH_050"},
        {"DENNIK_CLENENIE", "JEDIN:D_INTEGER NAZOV:VCH_025 DRUH_POHYBU:D_SMALLINT POPIS:VCH_050"},
        {"DRUHY_DOKLADOV", "JEDIN:D_INTEGER NAZOV:VCH_025 SKRATKA:VCH_005"},
        {"DENNIK", "JEDIN:D_INTEGER DRUH_DOKLADU:D_INTEGER DATUM:D_DATE ADRESAR:D_INTEGER ADRESAR2:D_INTEGER "
                   "CLENENIE:D_INTEGER POPIS:VCH_050 PRIJEM:D_MONEY VYDAJ:D_MONEY POZNAMKA:D_MEMO "
                   "DRUH_DOKLADU_SKRATKA:VCH_005 ADRESAR_NAZOV:VCH_075 CLENENIE_NAZOV:VCH_025"},
        {"POSTA_ZNACKY", "JEDIN:D_INTEGER SKRATKA:VCH_005 NAZOV:VCH_025 LEHOTA:D_SMALLINT"},
        {"POSTA", "JEDIN:D_INTEGER ROK:D_SMALLINT CISLO:D_INTEGER DRUH_POSTY:D_SMALLINT POSTA_ZNACKA:D_INTEGER "
                  "DATUM:D_DATE DATUM_SKARTACIE:D_DATE LEHOTA_SKARTACIE:D_INTEGER ADRESAR:D_INTEGER "
                  "ODDELENIE:VCH_075 POPIS:VCH_075 REGISTRATURNA_ZNACKA:VCH_025 POZNAMKA:D_MEMO "
                  "STAV_ODOSLANIA:D_SMALLINT SPOSOB_ODOSLANIA:VCH_025 NASE_ODDELENIE:VCH_075 ZAEVIDOVAL:VCH_075 "
                  "SKARTOVANY:D_BOOLEAN DRUH_POSTY_TEXT:VCH_050 POSTA_ZNACKA_SKRATKA:VCH_005 ADRESAR_NAZOV:VCH_075"},
    };
    // One catalogue query per expected table. The table name is put into the text with arg, so the
    // key must be the upper-case stored name.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QSet<QString> actual;
        for (const QStringList& r : rows(t, QStringLiteral(
                 "select rf.rdb$field_name, rf.rdb$field_source, f.rdb$field_type, f.rdb$field_precision, "
                 "f.rdb$field_scale from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                 "where rf.rdb$relation_name = '%1'").arg(it.key()))) {
            // A column declared with a plain type instead of a named domain gets an engine-made
            // domain whose name begins with RDB$.
            const bool system = r[1].startsWith(QLatin1String("RDB$"));
            // Those system domains of field type 16 are shown as NUMERIC(precision,scale), with
            // the stored negative scale turned around. Example: precision 15 and scale -3 give
            // NUMERIC(15,3), as NASTAVENIA.CISLO expects. Any other system domain keeps its RDB$
            // name, which no expectation contains.
            const QString type = system && r[2] == QLatin1String("16")
                                     ? QStringLiteral("NUMERIC(%1,%2)").arg(r[3]).arg(-r[4].toInt())
                                     : r[1];
            actual << r[0] + QLatin1Char(':') + type;
        }
        // Splits on single spaces, so each expected string must hold exactly one space between
        // pairs.
        const QStringList wanted = it.value().split(QLatin1Char(' '));
        // On failure the table name is streamed out, so the message shows which table differs.
        EXPECT_EQ(actual, QSet<QString>(wanted.begin(), wanted.end())) << it.key().toStdString();
    }
    // pristupy: the workstation, then one yes/no column per right.
    const QList<QStringList> pristupy = rows(t, QStringLiteral(
        "select rdb$field_name, rdb$field_source from rdb$relation_fields where rdb$relation_name = 'PRISTUPY'"));
    // PRISTUPY is checked only by counts: 52 columns in all, 50 of them on D_BOOLEAN. The names
    // and domains of the other two are left unchecked.
    EXPECT_EQ(pristupy.size(), 52);
    int booleans = 0;
    for (const QStringList& r : pristupy)
        booleans += r[1] == QLatin1String("D_BOOLEAN");
    EXPECT_EQ(booleans, 50);
}

// Pins the exact storage of D_MONEY and the character set and collation of every VCH_ column.
TEST_F(UpgradedSchema, MoneyAndTextDomainsAreWhatTheProgramExpects)
{
    // D_MONEY must be field type 16 with precision 11 and scale -2, so amounts hold two decimal
    // places.
    EXPECT_EQ(rows(t, QStringLiteral("select rdb$field_type, rdb$field_precision, rdb$field_scale from rdb$fields "
                                     "where rdb$field_name = 'D_MONEY'")),
              (QList<QStringList>{{"16", "11", "-2"}}));
    // Every text column on a VCH_ domain sorts in PXW_CSY of WIN1250.
    const QList<QStringList> wrong = rows(t, QStringLiteral(
        "select rf.rdb$relation_name, rf.rdb$field_name from rdb$relation_fields rf "
        "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$field_source starting 'VCH_' "
        "and (coalesce(rf.rdb$collation_id, f.rdb$collation_id) <> 1 or f.rdb$character_set_id <> 51)"));
    // A column-level collation overrides the domain's, hence the coalesce over both. On failure
    // the first offending TABLE.COLUMN is printed.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.value(0).join(QLatin1Char('.')).toStdString();
    // The count above 30 keeps the empty-result check from passing only because no column uses a
    // VCH_ domain at all.
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from rdb$relation_fields where rdb$field_source starting 'VCH_'"))
                  .toInt() > 30,
              true);
}

// Checks that the upgrades create the listed user generators and do not leave OBJEDNAVKY_CISLO.
TEST_F(UpgradedSchema, GeneratorsExist)
{
    // The system flag filter leaves out the engine's own generators; a null flag is treated as a
    // user generator.
    const QSet<QString> generators =
        names(t, QStringLiteral("select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag,0) = 0"));
    // Each name is checked on its own and streamed on failure. Extra generators beyond this list
    // are allowed.
    for (const char* g : {"ADRESAR_ID", "OBJEDNAVKY_ID", "PONUKY_ID", "VYROBNE_CISLA_ID", "REKLAMACIE_ID",
                          "TEMP_SPRACUJ_ID", "SERVIS_ID", "NASTAVENIA_ID", "PRISTUPY_ID", "VYKONY_ID",
                          "DENNIK_CLENENIE_ID", "DRUHY_DOKLADOV_ID", "DENNIK_ID", "POSTA_ZNACKY_ID", "POSTA_ID"})
        EXPECT_TRUE(generators.contains(QLatin1String(g))) << g;
    // The upgrades must not leave this generator behind.
    EXPECT_FALSE(generators.contains(QStringLiteral("OBJEDNAVKY_CISLO")));
}

// Checks that each listed constraint has the stated name, table and kind, and that every foreign
// key cascades key updates.
TEST_F(UpgradedSchema, NamedConstraintsExistOnTheirTables)
{
    // name, table, kind
    const QList<QStringList> expected{
        {"PK_VYROBNE_CISLA", "VYROBNE_CISLA", "PRIMARY KEY"}, {"FK_VYROBNE_CISLA_ADRESAR", "VYROBNE_CISLA", "FOREIGN KEY"},
        {"PK_REKLAMACIE", "REKLAMACIE", "PRIMARY KEY"},       {"FK_REKLAMACIE_ADRESAR", "REKLAMACIE", "FOREIGN KEY"},
        {"FK_REKLAMACIE_ODOSLANE_ADRESAR", "REKLAMACIE", "FOREIGN KEY"},
        {"PK_TEMP_SPRACUJ", "TEMP_SPRACUJ", "PRIMARY KEY"},   {"PK_SERVIS", "SERVIS", "PRIMARY KEY"},
        {"FK_SERVIS_ADRESAR", "SERVIS", "FOREIGN KEY"},       {"PK_NASTAVENIA", "NASTAVENIA", "PRIMARY KEY"},
        {"PK_PRISTUPY", "PRISTUPY", "PRIMARY KEY"},           {"PK_VYKONY", "VYKONY", "PRIMARY KEY"},
        {"FK_VYKONY_ADRESAR", "VYKONY", "FOREIGN KEY"},       {"PK_DENNIK_CLENENIE", "DENNIK_CLENENIE", "PRIMARY KEY"},
        {"PK_DRUHY_DOKLADOV", "DRUHY_DOKLADOV", "PRIMARY KEY"}, {"PK_DENNIK", "DENNIK", "PRIMARY KEY"},
        {"FK_DENNIK_DRUH_DOKLADU", "DENNIK", "FOREIGN KEY"},  {"FK_DENNIK_ADRESAR", "DENNIK", "FOREIGN KEY"},
        {"FK_DENNIK_ADRESAR2", "DENNIK", "FOREIGN KEY"},      {"PK_POSTA_ZNACKY", "POSTA_ZNACKY", "PRIMARY KEY"},
        {"PK_POSTA", "POSTA", "PRIMARY KEY"},                 {"FK_POSTA_POSTA_ZNACKY", "POSTA", "FOREIGN KEY"},
        {"FK_POSTA_ADRESAR", "POSTA", "FOREIGN KEY"},         {"UK_POSTA_ROK_CISLO", "POSTA", "UNIQUE"},
        {"PK_POSTA_VYRADENIE", "POSTA_VYRADENIE", "PRIMARY KEY"},
        {"PK_POSTA_VYRADENIE_ZAZNAMY", "POSTA_VYRADENIE_ZAZNAMY", "PRIMARY KEY"},
        {"FK_POSTA_VYRADENIE_ZAZNAMY", "POSTA_VYRADENIE_ZAZNAMY", "FOREIGN KEY"},
    };
    // Maps each constraint name to its whole row. value() on an absent name returns an empty list,
    // so a missing constraint fails with its name attached.
    QMap<QString, QStringList> actual;
    for (const QStringList& r : rows(t, QStringLiteral(
             "select rdb$constraint_name, rdb$relation_name, rdb$constraint_type from rdb$relation_constraints")))
        actual.insert(r[0], r);
    // Compares name, table and kind together, so a constraint placed on the wrong table or of the
    // wrong kind fails as well.
    for (const QStringList& c : expected)
        EXPECT_EQ(actual.value(c[0]), c) << c[0].toStdString();
    // This constraint must not exist after the upgrades.
    EXPECT_FALSE(actual.contains(QStringLiteral("FK_ADRESAR_ADRESAR")));
    // Every foreign key follows a changed key of its parent.
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from rdb$ref_constraints where rdb$update_rule <> 'CASCADE'"))
                  .toInt(),
              0);
}

// Checks that each listed index sits on the stated table and column.
TEST_F(UpgradedSchema, IndexesCoverTheirColumns)
{
    const QList<QStringList> expected{
        {"IDX_ADRESAR_NAZOV_UPLNY", "ADRESAR", "NAZOV_UPLNY"},   {"IDX_ADRESAR_NAZOV_UPLNY_X", "ADRESAR", "NAZOV_UPLNY_X"},
        {"IDX_OBJEDNAVKY_ARCHIV_CN", "OBJEDNAVKY_ARCHIV", "COMPUTER_NAME"},
        {"IDX_TEMP_SPRACUJ_CISLO", "TEMP_SPRACUJ", "CISLO"},     {"IDX_TEMP_SPRACUJ_ZARADENIE", "TEMP_SPRACUJ", "ZARADENIE"},
        {"IDX_TEMP_SPRACUJ_CONN_ID", "TEMP_SPRACUJ", "CONNECTION_ID"},
        {"IDX_VYROBNE_CISLA_TYP_X", "VYROBNE_CISLA", "TYP_X"},   {"IDX_REKLAMACIE_CISLO", "REKLAMACIE", "CISLO"},
        // The overview's year ranges.
        {"IDX_REKLAMACIE_DATUM_VRATENIA", "REKLAMACIE", "DATUM_VRATENIA"},
        {"IDX_SERVIS_DATUM_VRATENIA", "SERVIS", "DATUM_VRATENIA"},         {"IDX_DENNIK_DATUM", "DENNIK", "DATUM"},
    };
    // The join yields one row per index segment, and insert keeps the last row for each name.
    // Every expected index here has one segment, so that single row describes it fully.
    QMap<QString, QStringList> actual;
    for (const QStringList& r : rows(t, QStringLiteral(
             "select i.rdb$index_name, i.rdb$relation_name, s.rdb$field_name from rdb$indices i "
             "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name")))
        actual.insert(r[0], r);
    for (const QStringList& i : expected)
        EXPECT_EQ(actual.value(i[0]), i) << i[0].toStdString();
}

// An index that another one of the same table and direction begins with
// serves nothing the longer one does not (its filters, lookups and minimums
// read the longer one), and every index costs each saved row. Keys behind
// constraints and expression indexes are not compared. The two type indexes
// stay: the type lookups' completion walks the type order up to its first
// match, and their entries are a fraction of the wide title indexes'.
TEST_F(UpgradedSchema, NoListTableKeepsAnIndexAnotherBeginsWith)
{
    // Takes each user index on the listed tables that has no expression and backs no constraint.
    // Its segments are listed in position order and ended with a comma. Index a is then paired
    // with any other index b of the same table and direction whose list starts with a's. The
    // trailing comma makes the prefix test match whole columns: "TYP," starts "TYP,DATUM," but not
    // "TYP_X,".
    const QList<QStringList> shadowed = rows(t, QStringLiteral(
        "with s as (select trim(i.rdb$index_name) as n, i.rdb$relation_name as r, coalesce(i.rdb$index_type, 0) as d, "
        "(select list(trim(g.rdb$field_name), ',') from (select rdb$field_name from rdb$index_segments "
        "where rdb$index_name=i.rdb$index_name order by rdb$field_position) g) || ',' as c "
        "from rdb$indices i where i.rdb$expression_source is null and coalesce(i.rdb$system_flag, 0)=0 "
        "and i.rdb$relation_name in ('ADRESAR', 'OBJEDNAVKY', 'VYROBNE_CISLA', 'REKLAMACIE', 'SERVIS', 'POSTA', 'DENNIK', "
        "'VYKONY') "
        "and not exists (select 1 from rdb$relation_constraints k where k.rdb$index_name=i.rdb$index_name)) "
        "select a.n, b.n from s a join s b on b.r=a.r and b.d=a.d and b.n<>a.n and b.c starting a.c order by 1"));
    // Exactly the two type indexes named in the comment above may be shadowed. Any new redundant
    // index adds a row here, and so does losing one of these two.
    EXPECT_EQ(shadowed, (QList<QStringList>{{"IDX_OBJEDNAVKY_TYP", "IDX_OBJEDNAVKY_TYP_DATUM"},
                                            {"IDX_VYROBNE_CISLA_TYP", "IDX_VYROBNE_CISLA_TYP_DATUM"}}));
}

// Checks by name that the views, procedures, triggers and external functions are in place.
TEST_F(UpgradedSchema, ProgramObjectsExist)
{
    // Views are the relations with a non-null view BLR. The sets must be equal, so any other view
    // fails the check.
    EXPECT_EQ(names(t, QStringLiteral("select rdb$relation_name from rdb$relations where rdb$view_blr is not null")),
              (QSet<QString>{"DRUHY_DOKLADOV_COMBO", "POSTA_ZNACKY_COMBO"}));
    // The set must be equal, so no other procedures may exist.
    EXPECT_EQ(names(t, QStringLiteral("select rdb$procedure_name from rdb$procedures")),
              (QSet<QString>{"NASTAVENIA_ZAPIS", "HISTORIA_ZMIEN_TEXT", "HODNOTY_STLPCA"}));
    // Before insert or update (type 17) on their tables.
    const QSet<QString> triggers = names(t, QStringLiteral(
        "select trim(rdb$trigger_name) || ' ' || trim(rdb$relation_name) || ' ' || rdb$trigger_type from rdb$triggers "
        "where coalesce(rdb$system_flag,0) = 0 and rdb$trigger_type = 17"));
    // Each trigger must appear as name, table and type joined by spaces. The query pads the type
    // only through trim of the names, so the numbers must match exactly.
    for (const char* trig : {"VYROBNE_CISLA_BIU VYROBNE_CISLA 17", "REKLAMACIE_BIU REKLAMACIE 17", "SERVIS_BIU SERVIS 17"})
        EXPECT_TRUE(triggers.contains(QLatin1String(trig))) << trig;
    // Ordered by name, with module and entry point compared as stored, including their case.
    EXPECT_EQ(rows(t, QStringLiteral("select rdb$function_name, rdb$module_name, rdb$entrypoint from rdb$functions "
                                     "where rdb$function_name in ('VERMO_UDF_VERSION','ADDYEAR') order by 1")),
              (QList<QStringList>{{"ADDYEAR", "fbudf", "addYear"}, {"VERMO_UDF_VERSION", "Vermo_UDF", "Version"}}));
}

// Calls the two declared external functions, so their libraries must be loadable by the server.
TEST_F(UpgradedSchema, DeclaredFunctionsResolve)
{
    // addYear on 28 Feb 2009 plus 1 must give midnight on 28 Feb 2010.
    EXPECT_EQ(t.scalar(QStringLiteral("select addYear(cast('2009-02-28' as timestamp), 1) from rdb$database"))
                  .toDateTime(),
              QDateTime(QDate(2010, 2, 28), QTime(0, 0)));
    const QStringList version = t.scalar(QStringLiteral("select vermo_udf_version() from rdb$database"))
                                    .toString()
                                    .split(QLatin1Char('.'));
    // Only the shape is checked: four dot-separated parts. The values are left free.
    EXPECT_EQ(version.size(), 4);
}

// Checks the seeded value lists in PONUKY, the uniqueness of their keys, and the seeded NASTAVENIA
// rows.
TEST_F(UpgradedSchema, ValueListsAndSettingsRowsAreWritten)
{
    // Rows of the 'stav' list are left out. The others are compared in full, in list and then
    // display order; some lists start their order at 0 and others at 1.
    const QList<QStringList> lists = rows(t, QStringLiteral(
        "select zaradenie, cislo, text, poradie from ponuky where zaradenie <> 'stav' order by zaradenie, poradie"));
    const QList<QStringList> expected{
        {"druh_pohybu", "1", "príjmy", "1"},        {"druh_pohybu", "-1", "výdaje", "2"},
        {"druh_posty", "1", "prijatá", "1"},        {"druh_posty", "-1", "odoslaná", "2"},
        {"druh_posty", "0", "interná", "3"},        {"stav_odoslania", "1", "evidovaná", "1"},
        {"stav_odoslania", "2", "odoslaná", "2"},   {"stav_reklamacie", "0", "nevybavené", "0"},
        {"stav_reklamacie", "1", "opravené", "1"},  {"stav_reklamacie", "2", "vymenené", "2"},
        {"stav_reklamacie", "3", "vybavené", "3"},  {"stav_reklamacie", "4", "závada sa neprejavila", "4"},
        {"stav_reklamacie", "5", "v servise", "5"}, {"stav_reklamacie", "6", "dobropis", "6"},
        {"stav_servisu", "0", "neopravené", "0"},   {"stav_servisu", "1", "opravené", "1"},
        {"stav_servisu", "2", "vybavené", "2"},     {"stav_servisu", "4", "závada sa neprejavila", "4"},
        {"stav_vratenia", "0", "nebol vrátený", "0"}, {"stav_vratenia", "1", "vrátený", "1"},
        {"typ_opravy", "1", "záručná", "1"},        {"typ_opravy", "2", "pozáručná", "2"},
        {"typ_opravy", "3", "predzáručná", "3"},    {"typ_opravy", "4", "mimozáručná", "4"},
    };
    EXPECT_EQ(lists, expected);
    // The key count is taken over every row, 'stav' included, so two rows sharing a jedin in any
    // list fail the check.
    EXPECT_EQ(t.scalar(QStringLiteral("select count(distinct jedin) from ponuky")).toInt(),
              t.scalar(QStringLiteral("select count(*) from ponuky")).toInt());

    // A null text becomes an empty string, and the integer cast drops the stored scale, so 30 days
    // read "30" rather than "30.000".
    EXPECT_EQ(rows(t, QStringLiteral("select premenna, coalesce(text, ''), cast(cislo as integer) from nastavenia "
                                     "order by premenna")),
              (QList<QStringList>{{"POSTA_NASE_ODDELENIE_VISIBLE", "", "1"},
                                  {"POSTA_SPOSOB_ODOSLANIA_VISIBLE", "", "1"},
                                  {"POSTA_STAV_ODOSLANIA_VISIBLE", "", "1"},
                                  {"POSTA_ZAEVIDOVAL_VISIBLE", "", "1"},
                                  {"REKLAMACIE_DATUM_PREDPOKLADANY", "", "30"},
                                  {"SERVIS_DATUM_PREDPOKLADANY", "", "7"},
                                  {"VYR_CISLA_TYPDNI", "", "14"}}));
}

// Checks that triggers fill the search columns and stamp the change times.
TEST_F(UpgradedSchema, TriggersKeepSearchKeysAndChangeTimes)
{
    // The insert leaves nazov_uplny_x unset, so the value read back can only come from the
    // database. 'Žltý kôň, s.r.o.' must become 'ZLTY KON, S.R.O.': upper case with the diacritics
    // removed.
    t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (1, 'Žltý kôň, s.r.o.')"));
    t.exec(QStringLiteral("insert into vyrobne_cisla (jedin, adresar, typ) values (1, 1, 'čierna tlačiareň')"));
    EXPECT_EQ(t.scalar(QStringLiteral("select nazov_uplny_x from adresar")).toString(), QStringLiteral("ZLTY KON, S.R.O."));
    EXPECT_EQ(t.scalar(QStringLiteral("select typ_x from vyrobne_cisla")).toString(), QStringLiteral("CIERNA TLACIAREN"));

    // The database stamps every write, whatever the client sends.
    for (const char* table : {"reklamacie", "servis"}) {
        // Both tables are tested the same way, and both rows reference the address inserted above.
        const QString tb = QLatin1String(table);
        t.exec(QStringLiteral("insert into %1 (jedin, adresar, zmenene) values (1, 1, '2001-01-01')").arg(tb));
        const QDateTime inserted = t.scalar(QStringLiteral("select zmenene from %1").arg(tb)).toDateTime();
        // The old date sent by the client must be replaced. Only the year is checked, so the test
        // does not depend on the clock beyond being later than 2001.
        EXPECT_GT(inserted.date().year(), 2001) << table;
        // The update also changes cislo, so it is a real edit of the row and not only a write of
        // zmenene.
        t.exec(QStringLiteral("update %1 set zmenene = '2001-01-01', cislo = 'X'").arg(tb));
        EXPECT_GT(t.scalar(QStringLiteral("select zmenene from %1").arg(tb)).toDateTime().date().year(), 2001) << table;
    }
}

// Checks that foreign keys and the unique key on POSTA reject writes with errors that name the
// constraint.
TEST_F(UpgradedSchema, KeysAndUniquenessAreEnforcedUnderTheirNames)
{
    // One address and one document type that every child row below refers to.
    t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (1, 'A')"));
    t.exec(QStringLiteral("insert into druhy_dokladov (jedin, nazov, skratka) values (1, 'Faktúra', 'FA')"));
    // Each entry pairs the insert of a child row with the table to clear afterwards and the
    // constraint name the error must contain.
    const struct {
        const char* insert;
        const char* table;
        const char* constraint;
    } children[] = {
        {"insert into objednavky (jedin, adresar, stav) values (1, 1, 9)", "objednavky", "FK_OBJEDNAVKY_ADRESAR"},
        {"insert into reklamacie (jedin, adresar) values (1, 1)", "reklamacie", "FK_REKLAMACIE_ADRESAR"},
        {"insert into servis (jedin, adresar) values (1, 1)", "servis", "FK_SERVIS_ADRESAR"},
        {"insert into vyrobne_cisla (jedin, adresar) values (1, 1)", "vyrobne_cisla", "FK_VYROBNE_CISLA_ADRESAR"},
        {"insert into dennik (jedin, druh_dokladu, datum, adresar) values (1, 1, current_date, 1)", "dennik",
         "FK_DENNIK_ADRESAR"},
    };
    // Each child in turn must block deleting the address, with an error naming that child's
    // constraint.
    for (const auto& c : children) {
        t.exec(QLatin1String(c.insert));
        try {
            t.exec(QStringLiteral("delete from adresar"));
            // Reached only when the delete went through. The loop then goes on, although the
            // address is gone.
            ADD_FAILURE() << c.constraint << " let the address go";
        } catch (const fb::Error& e) {
            // Both the numeric error code and the constraint name in the message are required.
            EXPECT_EQ(e.errorCode(), 335544466) << c.constraint;
            EXPECT_TRUE(e.message().contains(QLatin1String(c.constraint))) << e.message().toStdString();
        }
        // Each child is cleared so the next delete attempt is blocked only by the next child. The
        // dennik row is kept, because the document-type check below relies on it.
        if (QLatin1String(c.table) != QLatin1String("dennik"))
            t.exec(QStringLiteral("delete from %1").arg(QLatin1String(c.table)));
    }
    // The dennik row kept above still uses document type 1, so this delete must fail on that
    // journal constraint.
    try {
        t.exec(QStringLiteral("delete from druhy_dokladov"));
        ADD_FAILURE() << "a used document type was deleted";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("FK_DENNIK_DRUH_DOKLADU"))) << e.message().toStdString();
    }

    // POSTA is unique on year and number, and the second insert repeats 2024/7 under another
    // jedin.
    t.exec(QStringLiteral("insert into posta (jedin, rok, cislo) values (1, 2024, 7)"));
    try {
        t.exec(QStringLiteral("insert into posta (jedin, rok, cislo) values (2, 2024, 7)"));
        ADD_FAILURE() << "two mail entries share a number";
    } catch (const fb::Error& e) {
        // A different error code is expected here than for the foreign keys above.
        EXPECT_EQ(e.errorCode(), 335544665);
        EXPECT_TRUE(e.message().contains(QLatin1String("UK_POSTA_ROK_CISLO"))) << e.message().toStdString();
    }
}

TEST_F(UpgradedSchema, ComboViewsListEveryEntryBothWays)
{
    // One entry in each lookup table; each view must list it twice, once as "short - name" and
    // once as "name - short".
    t.exec(QStringLiteral("insert into druhy_dokladov (jedin, nazov, skratka) values (1, 'Faktúra', 'FA')"));
    t.exec(QStringLiteral("insert into posta_znacky (jedin, skratka, nazov, lehota) values (3, 'Ab', 'Archív', 10)"));
    EXPECT_EQ(rows(t, QStringLiteral("select jedin, nazov_skratka, nazov, skratka from druhy_dokladov_combo "
                                     "order by nazov_skratka")),
              (QList<QStringList>{{"1", "FA - Faktúra", "FA", "Faktúra"}, {"1", "Faktúra - FA", "FA", "Faktúra"}}));
    // poradie tells the two forms apart: 0 puts the short name first and 1 puts the full name
    // first. lehota is passed through unchanged.
    EXPECT_EQ(rows(t, QStringLiteral("select poradie, jedin, nazov_skratka, nazov, skratka, lehota "
                                     "from posta_znacky_combo order by poradie")),
              (QList<QStringList>{{"0", "3", "Ab - Archív", "Ab", "Archív", "10"},
                                  {"1", "3", "Archív - Ab", "Ab", "Archív", "10"}}));
}

TEST_F(UpgradedSchema, SettingsProcedureInsertsThenUpdatesByKey)
{
    // The first call creates the row for the key. The second call with the same key must overwrite
    // text and number and must not add a second row.
    t.exec(QStringLiteral("execute procedure nastavenia_zapis('SERVIS_DESC', 'a', 1)"));
    t.exec(QStringLiteral("execute procedure nastavenia_zapis('SERVIS_DESC', 'b', 0)"));
    EXPECT_EQ(rows(t, QStringLiteral("select text, cast(cislo as integer) from nastavenia where premenna = 'SERVIS_DESC'")),
              (QList<QStringList>{{"b", "0"}}));
}

// Firebird 3 cannot write the system tables the old collation scripts wrote:
// 97 checks the VCH_ domains, 98 puts columns with a collation of their own
// back on their domain's PXW_CSY.
class CollationScripts : public ::testing::Test {
protected:
    // Loads the catalogue again and executes the text of a single version directly, without
    // UpgradeRun, so database_updates is neither read nor written.
    void runScript(int version)
    {
        db::MemoryTable md;
        db::loadUpgradeCatalogue(md);
        t.exec(db::upgradeScript(md, version));
    }
    // Default-level database, which these tests call the base schema.
    TestDatabase t;
};

TEST_F(CollationScripts, SucceedOnTheBaseSchema)
{
    // Both scripts must run without error on the base schema, each in its own call.
    EXPECT_NO_THROW(runScript(97));
    EXPECT_NO_THROW(runScript(98));
}

TEST_F(CollationScripts, ColumnsWithAnotherCollationAreSwitched)
{
    // Column a uses another collation and carries an index, b uses a collation of its own, and c
    // keeps its domain's.
    t.exec(QStringLiteral("create table kolacia (a vch_050 collate WIN1250, b vch_025 collate WIN_CZ, c vch_050)"));
    t.exec(QStringLiteral("create index idx_kolacia_a on kolacia (a)"));
    t.exec(QStringLiteral("insert into kolacia (a, b, c) values ('č', 'd', 'e')"));
    // After script 98 no column of the table may keep a collation other than id 1. The index on a
    // must not block the change, and the row written before must keep its value.
    runScript(98);
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from rdb$relation_fields where rdb$relation_name = 'KOLACIA' "
                                      "and rdb$collation_id is not null and rdb$collation_id <> 1"))
                  .toInt(),
              0);
    // The accented value survives the switch byte for byte.
    EXPECT_EQ(t.scalar(QStringLiteral("select a from kolacia")).toString(), QStringLiteral("č"));
}

TEST_F(CollationScripts, ADomainWithoutPxwCsyStopsTheUpgrade)
{
    // A VCH_ domain with the character set but no collation clause, which script 97 must reject.
    t.exec(QStringLiteral("create domain vch_999 as varchar(10) character set WIN1250"));
    try {
        runScript(97);
        ADD_FAILURE() << "the domain passed";
    } catch (const fb::Error& e) {
        // The error text must name the offending domain, so the message shows which domain failed.
        EXPECT_TRUE(e.message().contains(QLatin1String("VCH_999"))) << e.message().toStdString();
    }
}

// Rows written by an older version are carried along by the data scripts.
TEST(UpgradeData, RowsOfAnOlderVersionAreMigrated)
{
    // Starts at the base level and goes through version 24 first, so the rows below are written in
    // that version's shape, with reklamacie.typ still taking text.
    TestDatabase t;
    ASSERT_TRUE(upgradeTo(t, 24));
    t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (1, 'A')"));
    t.exec(QStringLiteral("insert into reklamacie (jedin, adresar, typ) values (1, 1, 'Čierna tlačiareň')"));
    t.exec(QStringLiteral("insert into vyrobne_cisla (jedin, adresar, typ) values (1, 1, 'Čierna tlačiareň')"));
    t.exec(QStringLiteral("insert into servis (jedin, adresar) values (1, 1)"));
    // The data scripts up to 114 then run over those rows.
    ASSERT_TRUE(upgradeTo(t, 114));

    // The old typ text must end up in predmet, typ must hold 1, and vratene_zakaznikovi must be
    // filled with 0.
    EXPECT_EQ(rows(t, QStringLiteral("select predmet, typ, vratene_zakaznikovi from reklamacie")),
              (QList<QStringList>{{"Čierna tlačiareň", "1", "0"}}));
    EXPECT_EQ(t.scalar(QStringLiteral("select typ_x from vyrobne_cisla")).toString(), QStringLiteral("CIERNA TLACIAREN"));
    // Rows written before zmenene existed must all get a value; none may stay null.
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from reklamacie where zmenene is null")).toInt(), 0);
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from servis where zmenene is null")).toInt(), 0);
}

// The list indexes come as upgrades of their own: a database at the version
// before them, with rows in its tables, takes them and records each version.
TEST(UpgradeData, ListIndexesApplyOnADatabaseAtThePreviousVersion)
{
    // Stops at 114, writes one row into each table that the list indexes cover, and then runs only
    // the steps up to 128 over them.
    TestDatabase t;
    ASSERT_TRUE(upgradeTo(t, 114));
    t.exec(QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (1, 'Nový Peter', 'Nový Peter')"));
    t.exec(QStringLiteral("insert into objednavky (jedin, adresar, stav) values (1, 1, 0)"));
    t.exec(QStringLiteral("insert into reklamacie (jedin, adresar) values (1, 1)"));
    t.exec(QStringLiteral("insert into servis (jedin, adresar) values (1, 1)"));
    t.exec(QStringLiteral("insert into posta (jedin, rok, cislo, adresar) values (1, 2026, 1, 1)"));
    // Gives the order a type, so the expression index has a value to find.
    t.exec(QStringLiteral("update objednavky set typ='Oprava'"));
    ASSERT_TRUE(upgradeTo(t, 128));

    // The run must record every version up to 128, so the last recorded one is 128.
    EXPECT_EQ(t.scalar(QStringLiteral("select max(version) from database_updates")).toInt(), 128);
    // index -> "descending:segments"
    const QList<QStringList> indexes = rows(
        t, QStringLiteral("select trim(i.rdb$index_name), coalesce(i.rdb$index_type, 0) || ':' || "
                          "(select list(trim(s.rdb$field_name), ',') from (select rdb$field_name from rdb$index_segments "
                          "where rdb$index_name=i.rdb$index_name order by rdb$field_position) s) "
                          "from rdb$indices i where i.rdb$index_name in ('IDX_OBJEDNAVKY_DATUM_JEDIN', "
                          "'IDX_OBJEDNAVKY_DATUM_JEDIN_D', 'IDX_REKLAMACIE_JEDIN_D', 'IDX_SERVIS_JEDIN_D', "
                          "'IDX_POSTA_ROK_CISLO_D', 'IDX_ADRESAR_ZOZNAM', 'IDX_ADRESAR_ZOZNAM_D', "
                          "'IDX_PONUKY_ZARADENIE_CISLO', 'IDX_OBJEDNAVKY_TYP', 'IDX_REKLAMACIE_PREDMET', "
                          "'IDX_SERVIS_PREDMET') "
                          "order by 1"));
    // Index type 1 marks the descending twins. Each name must show its direction and its segments
    // in order, such as "1:DATUM,JEDIN".
    EXPECT_EQ(indexes, (QList<QStringList>{{"IDX_ADRESAR_ZOZNAM", "0:MENO,ULICA,MESTO,TELEFON,EMAIL"},
                                           {"IDX_ADRESAR_ZOZNAM_D", "1:MENO,ULICA,MESTO,TELEFON,EMAIL"},
                                           {"IDX_OBJEDNAVKY_DATUM_JEDIN", "0:DATUM,JEDIN"},
                                           {"IDX_OBJEDNAVKY_DATUM_JEDIN_D", "1:DATUM,JEDIN"},
                                           {"IDX_OBJEDNAVKY_TYP", "0:TYP"},
                                           {"IDX_PONUKY_ZARADENIE_CISLO", "0:ZARADENIE,CISLO"},
                                           {"IDX_POSTA_ROK_CISLO_D", "1:ROK,CISLO"},
                                           {"IDX_REKLAMACIE_JEDIN_D", "1:JEDIN"},
                                           {"IDX_REKLAMACIE_PREDMET", "0:PREDMET"},
                                           {"IDX_SERVIS_JEDIN_D", "1:JEDIN"},
                                           {"IDX_SERVIS_PREDMET", "0:PREDMET"}}));
    // The lookups' search texts of the tables without a search column.
    EXPECT_EQ(rows(t, QStringLiteral("select trim(rdb$index_name), trim(rdb$relation_name), trim(rdb$expression_source) "
                                     "from rdb$indices where rdb$index_name in ('IDX_OBJEDNAVKY_TYP_X', "
                                     "'IDX_REKLAMACIE_PREDMET_X', 'IDX_SERVIS_PREDMET_X') order by 1")),
              (QList<QStringList>{{"IDX_OBJEDNAVKY_TYP_X", "OBJEDNAVKY", "(upperkvo2(typ))"},
                                  {"IDX_REKLAMACIE_PREDMET_X", "REKLAMACIE", "(upperkvo2(predmet))"},
                                  {"IDX_SERVIS_PREDMET_X", "SERVIS", "(upperkvo2(predmet))"}}));
    // The rows written before are found along the new indexes.
    EXPECT_EQ(t.scalar(QStringLiteral("select first 1 jedin from objednavky order by datum desc, jedin desc")).toInt(), 1);
    // The filter uses the same upperkvo2 expression as the index. 'Oprava' must match the prefix
    // 'OPR'.
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from objednavky where upperkvo2(typ) starting 'OPR'")).toInt(), 1);
}

// The serial numbers carry their supplier's display name so that the list's
// sort is all on the table's own index: the upgrades fill it in the rows
// already there and index it with the list's other sort columns.
TEST(UpgradeData, SupplierNameCopyAppliesOnADatabaseAtThePreviousVersion)
{
    // Starts at 128, before the copy exists, with two suppliers and three serial numbers, one of
    // them without a supplier.
    TestDatabase t;
    ASSERT_TRUE(upgradeTo(t, 128));
    t.exec(QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (1, 'Beta', 'Beta, Žilina')"));
    t.exec(QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (2, 'Alfa', 'Alfa, Nitra')"));
    t.exec(QStringLiteral("insert into vyrobne_cisla (jedin, adresar, typ) values (1, 1, 'Tlačiareň')"));
    t.exec(QStringLiteral("insert into vyrobne_cisla (jedin, adresar, typ) values (2, 2, 'Tlačiareň')"));
    t.exec(QStringLiteral("insert into vyrobne_cisla (jedin, adresar, typ) values (3, null, 'Tlačiareň')"));
    // Runs every remaining upgrade, up to VOVEZADUVA_TEST_SUPPORTED.
    ASSERT_TRUE(upgradeTo(t, VOVEZADUVA_TEST_SUPPORTED));

    EXPECT_EQ(t.scalar(QStringLiteral("select max(version) from database_updates")).toInt(), VOVEZADUVA_TEST_SUPPORTED);
    // The copy must hold the supplier's nazov_uplny as it is, not meno. The row without a supplier
    // gets null, and the type search key is filled for all three.
    EXPECT_EQ(rows(t, QStringLiteral("select jedin, adresar_nazov, typ_x from vyrobne_cisla order by jedin")),
              (QList<QStringList>{{"1", "Beta, Žilina", "TLACIAREN"},
                                  {"2", "Alfa, Nitra", "TLACIAREN"},
                                  {"3", "<null>", "TLACIAREN"}}));
    // Same domain and collation as the name it copies, so it sorts the same.
    EXPECT_EQ(rows(t, QStringLiteral("select trim(rf.rdb$field_source), coalesce(rf.rdb$collation_id, f.rdb$collation_id) "
                                     "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name=rf.rdb$field_source "
                                     "where rf.rdb$relation_name in ('VYROBNE_CISLA', 'ADRESAR') "
                                     "and rf.rdb$field_name in ('ADRESAR_NAZOV', 'NAZOV_UPLNY')")),
              (QList<QStringList>{{"VCH_075", "1"}, {"VCH_075", "1"}}));
    // The ascending index and its descending twin must hold the list's sort columns in this order.
    EXPECT_EQ(rows(t, QStringLiteral("select trim(i.rdb$index_name), coalesce(i.rdb$index_type, 0) || ':' || "
                                     "(select list(trim(s.rdb$field_name), ',') from (select rdb$field_name from "
                                     "rdb$index_segments where rdb$index_name=i.rdb$index_name order by rdb$field_position) s) "
                                     "from rdb$indices i where i.rdb$index_name starting 'IDX_VYROBNE_CISLA_ZOZNAM' order by 1")),
              (QList<QStringList>{{"IDX_VYROBNE_CISLA_ZOZNAM", "0:DATUM,TYP,CISLO,ADRESAR_NAZOV"},
                                  {"IDX_VYROBNE_CISLA_ZOZNAM_D", "1:DATUM,TYP,CISLO,ADRESAR_NAZOV"}}));
    // From here on the database keeps it.
    t.exec(QStringLiteral("update adresar set nazov_uplny='Alfa plus, Nitra' where jedin=2"));
    // After the upgrade, renaming supplier 2 must reach its serial number without any write to
    // vyrobne_cisla.
    EXPECT_EQ(t.scalar(QStringLiteral("select adresar_nazov from vyrobne_cisla where jedin=2")).toString(),
              QStringLiteral("Alfa plus, Nitra"));
}

// Every write that can change a serial number's supplier or the supplier's
// name leaves the copy equal to the name the list joins in.
TEST_F(UpgradedSchema, TheSupplierNameCopyFollowsEveryChange)
{
    // Address 3 has no full name, so a copy of it must be null.
    t.exec(QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (1, 'Alfa', 'Alfa, Nitra')"));
    t.exec(QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (2, 'Beta', 'Beta, Žilina')"));
    t.exec(QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (3, 'Gama', null)"));
    // is not distinct from counts two nulls as equal. A null copy of a missing supplier or of a
    // null name therefore reads 'same', while any real mismatch reads 'differs'.
    const QString copies = QStringLiteral("select a.jedin, a.adresar_nazov, iif(a.adresar_nazov is not distinct from "
                                          "b.nazov_uplny, 'same', 'differs') from vyrobne_cisla a "
                                          "left join adresar b on b.jedin=a.adresar order by a.jedin");
    // Each step holds one write and the full expected result of the copies query after it.
    struct Step {
        const char* sql;
        QList<QStringList> expected;
    } steps[] = {
        {"insert into vyrobne_cisla (jedin, adresar, typ, cislo) values (1, 1, 'Monitor', 'M-1')",
         {{"1", "Alfa, Nitra", "same"}}},
        {"insert into vyrobne_cisla (jedin, adresar, typ, cislo) values (2, 2, 'Monitor', 'M-2')",
         {{"1", "Alfa, Nitra", "same"}, {"2", "Beta, Žilina", "same"}}},
        // Another supplier on the row.
        {"update vyrobne_cisla set adresar=2 where jedin=1",
         {{"1", "Beta, Žilina", "same"}, {"2", "Beta, Žilina", "same"}}},
        // A correction of the row that leaves the supplier.
        {"update vyrobne_cisla set cislo='M-1b' where jedin=1",
         {{"1", "Beta, Žilina", "same"}, {"2", "Beta, Žilina", "same"}}},
        // The address renamed: every row of that supplier, and no other.
        {"update adresar set meno='Beta nová', nazov_uplny='Beta nová, Žilina' where jedin=2",
         {{"1", "Beta nová, Žilina", "same"}, {"2", "Beta nová, Žilina", "same"}}},
        {"update adresar set nazov_uplny='alfa, Nitra' where jedin=1",
         {{"1", "Beta nová, Žilina", "same"}, {"2", "Beta nová, Žilina", "same"}}},
        // A change that leaves the name leaves the copy.
        {"update adresar set telefon='0905' where jedin=2",
         {{"1", "Beta nová, Žilina", "same"}, {"2", "Beta nová, Žilina", "same"}}},
        // No supplier, or a supplier without a name.
        {"update vyrobne_cisla set adresar=null where jedin=2",
         {{"1", "Beta nová, Žilina", "same"}, {"2", "<null>", "same"}}},
        {"update vyrobne_cisla set adresar=3 where jedin=1", {{"1", "<null>", "same"}, {"2", "<null>", "same"}}},
        {"update adresar set nazov_uplny='Gama, Poprad' where jedin=3",
         {{"1", "Gama, Poprad", "same"}, {"2", "<null>", "same"}}},
        // The key of the address changed: the row follows it by the cascade.
        {"update adresar set jedin=30 where jedin=3", {{"1", "Gama, Poprad", "same"}, {"2", "<null>", "same"}}},
        {"update adresar set nazov_uplny='Gama 2, Poprad' where jedin=30",
         {{"1", "Gama 2, Poprad", "same"}, {"2", "<null>", "same"}}},
    };
    // Steps run in order on one database, so each expectation relies on the state left by every
    // step before it. For example, renaming address 1 changes nothing, because the previous steps
    // already moved both rows off it.
    for (const Step& s : steps) {
        t.exec(QString::fromUtf8(s.sql));
        EXPECT_EQ(rows(t, copies), s.expected) << s.sql;
    }
}

// The journal and the work list sort by the texts they join in (document
// type, partner, category; customer), kept on their rows by the database:
// every write, by this attachment or another workstation's, leaves each copy
// equal to the text the list shows.
TEST_F(UpgradedSchema, TheJournalAndWorkNameCopiesFollowEveryChange)
{
    // Two addresses, two document types and two categories, so each reference can be moved from
    // one to the other.
    t.exec(QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (1, 'Alfa', 'Alfa, Nitra')"));
    t.exec(QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (2, 'Beta', 'Beta, Žilina')"));
    t.exec(QStringLiteral("insert into druhy_dokladov (jedin, skratka, nazov) values (1, 'PPD', 'Príjmový doklad')"));
    t.exec(QStringLiteral("insert into druhy_dokladov (jedin, skratka, nazov) values (2, 'VPD', 'Výdavkový doklad')"));
    t.exec(QStringLiteral("insert into dennik_clenenie (jedin, nazov) values (1, 'Tržby')"));
    t.exec(QStringLiteral("insert into dennik_clenenie (jedin, nazov) values (2, 'Nájom')"));
    // Steps marked elsewhere are written through this second attachment, so the copies have to be
    // kept by the database and cannot depend on the attachment t.
    testsupport::OtherWorkstation other(t);
    // Each row's copies beside "same" or "differs" from the joined texts.
    const QString journal = QStringLiteral(
        "select a.jedin, a.druh_dokladu_skratka, a.adresar_nazov, a.clenenie_nazov, "
        "iif(a.druh_dokladu_skratka is not distinct from b.skratka and a.adresar_nazov is not distinct from "
        "c.nazov_uplny and a.clenenie_nazov is not distinct from d.nazov, 'same', 'differs') from dennik a "
        "left join druhy_dokladov b on b.jedin=a.druh_dokladu left join adresar c on c.jedin=a.adresar "
        "left join dennik_clenenie d on d.jedin=a.clenenie order by a.jedin");
    // The work list copies meno, not nazov_uplny, so renaming only one of the two must change only
    // its own copy.
    const QString work = QStringLiteral(
        "select a.jedin, a.adresar_meno, iif(a.adresar_meno is not distinct from b.meno, 'same', 'differs') "
        "from vykony a left join adresar b on b.jedin=a.adresar order by a.jedin");
    struct Step {
        bool elsewhere;  // written by the other attachment
        const char* sql;
        QList<QStringList> journal;
        QList<QStringList> work;
    } steps[] = {
        {false, "insert into dennik (jedin, druh_dokladu, datum, adresar, clenenie) values (1, 1, '2026-01-05', 1, 1)",
         {{"1", "PPD", "Alfa, Nitra", "Tržby", "same"}}, {}},
        {true, "insert into dennik (jedin, druh_dokladu, datum, adresar, clenenie) values (2, 2, '2026-01-06', 2, null)",
         {{"1", "PPD", "Alfa, Nitra", "Tržby", "same"}, {"2", "VPD", "Beta, Žilina", "<null>", "same"}}, {}},
        {false, "insert into vykony (jedin, datum, adresar) values (1, '2026-01-05', 1)", {}, {{"1", "Alfa", "same"}}},
        {true, "insert into vykony (jedin, datum, adresar) values (2, '2026-01-06', null)", {},
         {{"1", "Alfa", "same"}, {"2", "<null>", "same"}}},
        // Other references on the rows.
        {true, "update dennik set druh_dokladu=2, adresar=null, clenenie=2 where jedin=1",
         {{"1", "VPD", "<null>", "Nájom", "same"}, {"2", "VPD", "Beta, Žilina", "<null>", "same"}}, {}},
        {false, "update vykony set adresar=2 where jedin=2", {}, {{"1", "Alfa", "same"}, {"2", "Beta", "same"}}},
        // The texts renamed: every row that names them, and no other.
        {true, "update druhy_dokladov set skratka='VD' where jedin=2",
         {{"1", "VD", "<null>", "Nájom", "same"}, {"2", "VD", "Beta, Žilina", "<null>", "same"}}, {}},
        {false, "update dennik_clenenie set nazov='Prenájom' where jedin=2",
         {{"1", "VD", "<null>", "Prenájom", "same"}, {"2", "VD", "Beta, Žilina", "<null>", "same"}}, {}},
        // The journal shows the full name, the work list the name: each follows its own.
        {true, "update adresar set nazov_uplny='Beta nová, Žilina' where jedin=2",
         {{"1", "VD", "<null>", "Prenájom", "same"}, {"2", "VD", "Beta nová, Žilina", "<null>", "same"}},
         {{"1", "Alfa", "same"}, {"2", "Beta", "same"}}},
        {false, "update adresar set meno='Beta nová' where jedin=2",
         {{"1", "VD", "<null>", "Prenájom", "same"}, {"2", "VD", "Beta nová, Žilina", "<null>", "same"}},
         {{"1", "Alfa", "same"}, {"2", "Beta nová", "same"}}},
        // The key of the address changed: the rows follow it by the cascade.
        {true, "update adresar set jedin=20 where jedin=2",
         {{"1", "VD", "<null>", "Prenájom", "same"}, {"2", "VD", "Beta nová, Žilina", "<null>", "same"}},
         {{"1", "Alfa", "same"}, {"2", "Beta nová", "same"}}},
        {false, "update adresar set meno='Gama', nazov_uplny='Gama, Poprad' where jedin=20",
         {{"1", "VD", "<null>", "Prenájom", "same"}, {"2", "VD", "Gama, Poprad", "<null>", "same"}},
         {{"1", "Alfa", "same"}, {"2", "Gama", "same"}}},
    };
    // Each step is written through the attachment it names and then read back through t.
    for (const Step& s : steps) {
        if (s.elsewhere)
            other.exec(QString::fromUtf8(s.sql));
        else
            t.exec(QString::fromUtf8(s.sql));
        // An empty expectation skips that query, so the tables a step does not touch are left
        // unchecked for that step.
        if (!s.journal.isEmpty()) {
            EXPECT_EQ(rows(t, journal), s.journal) << s.sql;
        }
        if (!s.work.isEmpty()) {
            EXPECT_EQ(rows(t, work), s.work) << s.sql;
        }
    }
}

// A database with a journal and work entries gets their copies filled by the
// upgrade, the same domains as the texts they copy, so they sort the same.
TEST(UpgradeData, JournalAndWorkNameCopiesApplyOnADatabaseAtThePreviousVersion)
{
    // Stops at 256, before the copy columns exist, and writes rows both with and without
    // references.
    TestDatabase t;
    ASSERT_TRUE(upgradeTo(t, 256));
    t.exec(QStringLiteral("insert into adresar (jedin, meno, nazov_uplny) values (1, 'Alfa', 'Alfa, Nitra')"));
    t.exec(QStringLiteral("insert into druhy_dokladov (jedin, skratka, nazov) values (1, 'PPD', 'Príjmový doklad')"));
    t.exec(QStringLiteral("insert into dennik_clenenie (jedin, nazov) values (1, 'Tržby')"));
    t.exec(QStringLiteral("insert into dennik (jedin, druh_dokladu, datum, adresar, clenenie) values (1, 1, '2026-01-05', 1, 1)"));
    // Row 2 has no address and no category, so its copies must come out null.
    t.exec(QStringLiteral("insert into dennik (jedin, druh_dokladu, datum) values (2, 1, '2026-01-06')"));
    t.exec(QStringLiteral("insert into vykony (jedin, datum, adresar) values (1, '2026-01-05', 1)"));
    t.exec(QStringLiteral("insert into vykony (jedin, datum) values (2, '2026-01-06')"));
    // Then runs every remaining upgrade, up to VOVEZADUVA_TEST_SUPPORTED.
    ASSERT_TRUE(upgradeTo(t, VOVEZADUVA_TEST_SUPPORTED));

    // The copies are filled from the referenced rows: the short code of the document type, the
    // address's full name and the category's name.
    EXPECT_EQ(rows(t, QStringLiteral("select jedin, druh_dokladu_skratka, adresar_nazov, clenenie_nazov from dennik "
                                     "order by jedin")),
              (QList<QStringList>{{"1", "PPD", "Alfa, Nitra", "Tržby"}, {"2", "PPD", "<null>", "<null>"}}));
    // The work copy takes meno, and the entry without an address gets null.
    EXPECT_EQ(rows(t, QStringLiteral("select jedin, adresar_meno from vykony order by jedin")),
              (QList<QStringList>{{"1", "Alfa"}, {"2", "<null>"}}));
    // column -> the domain of the copy and of its source, with their collations
    EXPECT_EQ(rows(t, QStringLiteral("select trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name), "
                                     "trim(rf.rdb$field_source), coalesce(rf.rdb$collation_id, f.rdb$collation_id) "
                                     "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name=rf.rdb$field_source "
                                     "where trim(rf.rdb$relation_name)||'.'||trim(rf.rdb$field_name) in ('DENNIK.DRUH_DOKLADU_SKRATKA', "
                                     "'DRUHY_DOKLADOV.SKRATKA', 'DENNIK.ADRESAR_NAZOV', 'ADRESAR.NAZOV_UPLNY', "
                                     "'DENNIK.CLENENIE_NAZOV', 'DENNIK_CLENENIE.NAZOV', 'VYKONY.ADRESAR_MENO', "
                                     "'ADRESAR.MENO') order by 1")),
              (QList<QStringList>{{"ADRESAR.MENO", "VCH_050", "1"},
                                  {"ADRESAR.NAZOV_UPLNY", "VCH_075", "1"},
                                  {"DENNIK.ADRESAR_NAZOV", "VCH_075", "1"},
                                  {"DENNIK.CLENENIE_NAZOV", "VCH_025", "1"},
                                  {"DENNIK.DRUH_DOKLADU_SKRATKA", "VCH_005", "1"},
                                  {"DENNIK_CLENENIE.NAZOV", "VCH_025", "1"},
                                  {"DRUHY_DOKLADOV.SKRATKA", "VCH_005", "1"},
                                  {"VYKONY.ADRESAR_MENO", "VCH_050", "1"}}));
}

// A database that never had the days to a case's expected date gets them:
// a complaint the legal days, a service job a week. Days someone chose stay.
TEST(UpgradeData, ExpectedDateDaysAreGivenWhereTheyLack)
{
    // Each case starts from its own database at 134, writes its settings and then upgrades to the
    // supported version.
    const struct {
        const char* name;
        const char* before;  // settings rows at the previous version
        QList<QStringList> after;
    } cases[] = {
        {"none", "", {{"REKLAMACIE_DATUM_PREDPOKLADANY", "30.000"}, {"SERVIS_DATUM_PREDPOKLADANY", "7.000"}}},
        {"legal_days_20_and_zeros_saved",
         "execute procedure nastavenia_zapis('REKLAMACIE_LEHOTA_DNI', '', 20);"
         "execute procedure nastavenia_zapis('REKLAMACIE_DATUM_PREDPOKLADANY', '', 0);"
         "execute procedure nastavenia_zapis('SERVIS_DATUM_PREDPOKLADANY', '', 0)",
         {{"REKLAMACIE_DATUM_PREDPOKLADANY", "20.000"}, {"SERVIS_DATUM_PREDPOKLADANY", "7.000"}}},
        {"chosen_days_stay",
         "execute procedure nastavenia_zapis('REKLAMACIE_DATUM_PREDPOKLADANY', '', 10);"
         "execute procedure nastavenia_zapis('SERVIS_DATUM_PREDPOKLADANY', '', 3)",
         {{"REKLAMACIE_DATUM_PREDPOKLADANY", "10.000"}, {"SERVIS_DATUM_PREDPOKLADANY", "3.000"}}},
    };
    // A new TestDatabase for each case, so settings written by one case never reach the next.
    for (const auto& c : cases) {
        TestDatabase t;
        ASSERT_TRUE(upgradeTo(t, 134)) << c.name;
        // The statements are split on semicolons and empty parts are skipped, so the "none" case
        // runs nothing. cislo has scale 3 and reads as "30.000".
        for (const QString& statement : QString::fromUtf8(c.before).split(u';', Qt::SkipEmptyParts))
            t.exec(statement);
        ASSERT_TRUE(upgradeTo(t, VOVEZADUVA_TEST_SUPPORTED)) << c.name;
        // Case two shows the rule: saved zeros count as missing. The complaint days come from
        // REKLAMACIE_LEHOTA_DNI, giving 20, and the service job gets 7. In case three the non-zero
        // days that were chosen stay unchanged.
        EXPECT_EQ(rows(t, QStringLiteral("select trim(premenna), cislo from nastavenia where premenna in "
                                         "('REKLAMACIE_DATUM_PREDPOKLADANY', 'SERVIS_DATUM_PREDPOKLADANY') order by 1")),
                  c.after)
            << c.name;
    }
}

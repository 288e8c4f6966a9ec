// Every function of the server library as the database uses it, through
// both of its forms: the legacy library declared by udf/vermo_udf.sql and the
// UDR module declared by udf/vermo_udr.sql, each loaded by the embedded engine
// from the build's lib folder and called through SQL. The tables of cases run
// through each and must give the same expected results.

#include "function_database.h"

#include "tests/support/test_database.h"

#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "udf/number_format.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <optional>

using testsupport::TestDatabase;
using udftest::FunctionDatabase;
using udftest::Interface;

namespace {

// Encodes a UTF-8 literal as windows-1250, the encoding the results are decoded from, so expected
// blob bytes can be compared exactly.
QByteArray w1250(const char* utf8)
{
    QStringEncoder encoder("windows-1250");
    return encoder.encode(QString::fromUtf8(utf8));
}

// A fresh database with the functions declared in one of the two forms.
class SqlFunctions : public ::testing::TestWithParam<Interface> {
protected:
    // A result's bytes, or nullopt for NULL; an error fails the test.
    std::optional<QByteArray> bytes(const QString& expression)
    {
        // value wraps the expression in a select from rdb$database. An error is reported as a
        // non-fatal failure, so the test goes on with no bytes.
        const udftest::Outcome o = f.value(expression);
        if (o.error)
            ADD_FAILURE() << expression.toStdString() << ": " << o.error->toStdString();
        return o.bytes;
    }

    // Results come back as stored bytes and are decoded as windows-1250. NULL stays nullopt rather
    // than becoming an empty string.
    std::optional<QString> text(const QString& expression)
    {
        const auto b = bytes(expression);
        if (!b)
            return std::nullopt;
        QStringDecoder decoder("windows-1250");
        return decoder.decode(*b);
    }

    // A NULL result becomes the text NULL, which toInt reads as 0, so these checks cannot tell
    // NULL from 0.
    int integer(const QString& expression) { return bytes(expression).value_or("NULL").toInt(); }

    // GetParam selects Udf or Udr, so each TEST_P runs once on a fresh database of each form.
    FunctionDatabase f{GetParam()};
};

// The name generator gives the two instantiations the readable suffixes Udf and Udr.
INSTANTIATE_TEST_SUITE_P(Interfaces, SqlFunctions, ::testing::Values(Interface::Udf, Interface::Udr),
                         [](const auto& info) { return info.param == Interface::Udf ? "Udf" : "Udr"; });

// A text blob literal.
QString blob(const QString& text) { return QStringLiteral("cast('%1' as blob sub_type text)").arg(text); }

// The functions of the library as the declaration scripts name them.
const char* const kFunctionNames = "('VERMO_UDF_VERSION', 'MODULO', 'UPPERKVO', 'LOWERKVO', 'UPPERKVO2', "
                                   "'ISEMPTYSTRING', 'NUM2TEXT', 'NUMINWORDS', 'BLOBCAT', 'BLOBCATSTR', "
                                   "'BLOBUPPER', 'BLOBCOMP', 'BLOBICOMP', 'STRBLOB', 'BLOBWRAP')";

// Runs a query of one value on a database of the fixture kind.
QVariant scalar(fb::Database& database, const QString& sql)
{
    // Unlike FunctionDatabase::select, this helper does not catch errors, so a failing query
    // throws out of the test.
    fb::Transaction tr(database);
    tr.start();
    fb::Query q(database, tr);
    q.sql << sql;
    q.execute();
    const QVariant v = q.field(0).asVariant();
    q.close();
    tr.commit();
    return v;
}

// How many of the library's functions the database reaches through the UDR
// engine and how many as legacy UDFs.
std::pair<int, int> declaredForms(fb::Database& database)
{
    // Package routines are excluded so that only top-level declarations count. The engine name is
    // UDR for external routines and null for legacy UDFs, and %2 selects one of the two.
    const QString count = QStringLiteral("select count(*) from rdb$functions where rdb$package_name is null "
                                         "and rdb$function_name in %1 and rdb$engine_name %2");
    // The pair holds the UDR count first and the legacy count second, and callers unpack it in
    // that order.
    return {scalar(database, count.arg(QLatin1String(kFunctionNames), QStringLiteral("= 'UDR'"))).toInt(),
            scalar(database, count.arg(QLatin1String(kFunctionNames), QStringLiteral("is null"))).toInt()};
}

TEST_P(SqlFunctions, DeclaresEveryFunctionInItsFormAndRunsAgainHarmlessly)
{
    // The fixture has already declared the functions once, so this second run of the script must
    // neither fail nor add duplicates, and the counts below check both.
    udftest::declareFunctions(f.db(), GetParam());
    const auto [udr, udf] = declaredForms(f.db());
    // 15 is the number of names in kFunctionNames: every function must be in the expected form and
    // none in the other.
    EXPECT_EQ(GetParam() == Interface::Udr ? udr : udf, 15);
    EXPECT_EQ(GetParam() == Interface::Udr ? udf : udr, 0);
    EXPECT_EQ(text(QStringLiteral("VERMO_UDF_VERSION()")), QStringLiteral("1.4.0.7"));
}

TEST(UdfSqlUpgraded, RunsOnADatabaseThatDeclaredTheVersionInItsUpgrade)
{
    // The Supported level runs the program's upgrade first, so this checks that the legacy script
    // still runs over such a database.
    TestDatabase t(TestDatabase::Level::Supported);
    udftest::declareFunctions(t.db(), Interface::Udf);
    EXPECT_EQ(t.scalar(QStringLiteral("select VERMO_UDF_VERSION() from rdb$database")).toString(),
              QStringLiteral("1.4.0.7"));
    EXPECT_EQ(t.scalar(QStringLiteral("select BlobComp(null, null) from rdb$database")).toInt(), 1);
}

TEST(UdfSqlBaseSchema, SearchKeyAndTheAddressBookTrigger)
{
    TestDatabase t;
    udftest::declareFunctions(t.db(), Interface::Udf);
    // Diacritics are dropped and the letters uppercased: Žltý kôň becomes ZLTY KON.
    EXPECT_EQ(t.scalar(QStringLiteral("select UpperKvo2('Žltý kôň') from rdb$database")).toString(),
              QStringLiteral("ZLTY KON"));

    // This test never writes nazov_uplny_X itself, so the values read back come from the table's
    // trigger, once on insert and again on update.
    t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (1, 'Ďurovič Ľubomír, Žilina')"));
    EXPECT_EQ(t.scalar(QStringLiteral("select nazov_uplny_X from adresar where jedin = 1")).toString(),
              QStringLiteral("DUROVIC LUBOMIR, ZILINA"));
    t.exec(QStringLiteral("update adresar set nazov_uplny = 'Łódź Kraków ąę' where jedin = 1"));
    // Ł, ó and ź fold to plain letters, but ą and ę come back unchanged and still lowercase.
    EXPECT_EQ(t.scalar(QStringLiteral("select nazov_uplny_X from adresar where jedin = 1")).toString(),
              QStringLiteral("LODZ KRAKOW ąę"));
}

// The base schema declares UpperKvo2 as a legacy UDF for its trigger: the UDR
// script leaves that declaration alone and declares the rest.
TEST(UdrSqlBaseSchema, KeepsTheLegacySearchKeyAndDeclaresTheRest)
{
    TestDatabase t;
    udftest::declareFunctions(t.db(), Interface::Udr);
    // The result is 14 UDR functions and 1 legacy one, the base schema's UpperKvo2.
    EXPECT_EQ(declaredForms(t.db()), std::make_pair(14, 1));
    // UpperKvo keeps diacritics (KÔŇ) while UpperKvo2 drops them (ZLTY), so the two calls reach
    // different mappings.
    EXPECT_EQ(t.scalar(QStringLiteral("select UpperKvo2('Žltý') || UpperKvo('kôň') from rdb$database")).toString(),
              QStringLiteral("ZLTYKÔŇ"));
    t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (1, 'Ďurovič')"));
    EXPECT_EQ(t.scalar(QStringLiteral("select nazov_uplny_X from adresar where jedin = 1")).toString(),
              QStringLiteral("DUROVIC"));
}

TEST_P(SqlFunctions, StringFunctions)
{
    struct Case {
        const char* expression;
        std::optional<const char*> result;
    };
    // A nullopt result expects NULL. Every other expected value is a UTF-8 literal, compared after
    // decoding from windows-1250.
    const Case cases[] = {
        {"UpperKvo('žltý kôň')", "ŽLTÝ KÔŇ"},
        {"LowerKvo('ŽLTÝ KÔŇ')", "žltý kôň"},
        {"UpperKvo('straße')", "STRAßE"},
        {"UpperKvo2('Łódź')", "LODZ"},
        {"UpperKvo2('Kraków ąę')", "KRAKOW ąę"},
        {"UpperKvo('')", ""},
        {"LowerKvo('')", ""},
        {"UpperKvo2('')", ""},
        {"UpperKvo(null)", std::nullopt},
        {"LowerKvo(null)", std::nullopt},
        {"UpperKvo2(null)", std::nullopt},
        {"VERMO_UDF_VERSION()", "1.4.0.7"},
        {"'[' || UpperKvo('ab ') || ']'", "[AB ]"},
    };
    for (const Case& c : cases) {
        const auto r = text(QString::fromUtf8(c.expression));
        if (c.result)
            EXPECT_EQ(r, QString::fromUtf8(*c.result)) << c.expression;
        else
            EXPECT_EQ(r, std::nullopt) << c.expression;
    }
}

TEST_P(SqlFunctions, IntegerFunctions)
{
    struct Case {
        const char* expression;
        int result;
    };
    // Modulo takes the sign of the dividend: -17 gives -2 and 17 with -5 gives 2. A zero divisor
    // and the overflowing -2147483648 by -1 both give 0 rather than an error.
    const Case cases[] = {
        {"Modulo(17, 5)", 2},          {"Modulo(-17, 5)", -2}, {"Modulo(17, -5)", 2},
        {"Modulo(17, 0)", 0},          {"Modulo(-2147483648, -1)", 0},
        {"IsEmptyString('')", 1},      {"IsEmptyString('  ')", 1}, {"IsEmptyString(null)", 1},
        {"IsEmptyString(' x ')", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(integer(QString::fromUtf8(c.expression)), c.result) << c.expression;
}

TEST_P(SqlFunctions, NumInWordsSpellsEveryAmount)
{
    struct Case {
        const char* amount;
        const char* words;
    };
    // Words are joined without spaces. From 1000000000 the feminine jedna is used, and amounts
    // from 20000000000 up give a fixed warning. The fraction is dropped, so 2500.99 reads as 2500,
    // and a negative amount begins with mínus.
    const Case cases[] = {
        {"0", ""},
        {"1", "jeden"},
        {"21", "dvadsaťjeden"},
        {"101", "jednostojeden"},
        {"115", "jednostopätnásť"},
        {"200", "dvesto"},
        {"1000", "jedentisíc"},
        {"1100", "jedentisícsto"},
        {"2500", "dvetisícpäťsto"},
        {"12000", "dvanásťtisíc"},
        {"21000", "dvadsaťjedentisíc"},
        {"101000", "jednostojedentisíc"},
        {"1000000", "jedenmilión"},
        {"1100000", "jedenmiliónstotisíc"},
        {"2000000", "dvamilióny"},
        {"5000000", "päťmiliónov"},
        {"15000000", "pätnásťmiliónov"},
        {"123456789", "jednostodvadsaťtrimiliónovštyristopäťdesiatšesťtisícsedemstoosemdesiatdeväť"},
        {"1000000000", "jednamiliarda"},
        {"1001000000", "jednamiliardajedenmilión"},
        {"1100000000", "jednamiliardastomiliónov"},
        {"2000000000", "dvemiliardy"},
        {"5000000000", "päťmiliárd"},
        {"20000000000", "!!!!! veľké číslo !!!!!"},
        {"1e300", "!!!!! veľké číslo !!!!!"},
        {"2500.99", "dvetisícpäťsto"},
        {"-5.5", "mínuspäť"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(QStringLiteral("NumInWords(%1, 0, 'SVK')").arg(QLatin1String(c.amount))),
                  QString::fromUtf8(c.words))
            << c.amount;
    }
    // The language code must match exactly: lowercase svk and NULL both give the text unknown
    // language rather than an error.
    EXPECT_EQ(text(QStringLiteral("NumInWords(2500, 0, 'svk')")), QStringLiteral("unknown language"));
    EXPECT_EQ(text(QStringLiteral("NumInWords(2500, 0, null)")), QStringLiteral("unknown language"));
    // A NULL amount gives NULL, whatever the language.
    EXPECT_EQ(text(QStringLiteral("NumInWords(null, 0, 'SVK')")), std::nullopt);
}

TEST_P(SqlFunctions, Num2TextFormatsAmounts)
{
    // The thousands separator follows the environment's numeric locale, so the expected texts are
    // built around it, while the decimal comma is fixed.
    const QString sep = QString::fromLatin1(vermo::environmentThousandsSeparator().c_str());
    struct Case {
        const char* expression;
        QString result;
    };
    const Case cases[] = {
        {"Num2Text(1234567.891, 2)", QStringLiteral("1") + sep + QStringLiteral("234") + sep + QStringLiteral("567,89")},
        {"Num2Text(-1234.5, 0)", QStringLiteral("-1") + sep + QStringLiteral("235")},
        {"Num2Text(0.5, 3)", QStringLiteral("0,500")},
        {"Num2Text(0.125, 2)", QStringLiteral("0,13")},
        {"Num2Text(-0.125, 2)", QStringLiteral("-0,13")},
        {"Num2Text(0, 0)", QStringLiteral("0")},
        {"Num2Text(0, 2)", QStringLiteral("0,00")},
        {"Num2Text(2.5, -4)", QStringLiteral("3")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(QString::fromUtf8(c.expression)), c.result) << c.expression;
    // The declared length holds the longest text there is.
    EXPECT_EQ(integer(QStringLiteral("char_length(Num2Text(-1.7976931348623157e308, 18))")), 431);
    EXPECT_EQ(text(QStringLiteral("Num2Text(null, 2)")), std::nullopt);
}

TEST_P(SqlFunctions, Num2TextUsesASpaceOnACServer)
{
    // Only an environment that reports a single space can check the literal text, and the previous
    // test covers other separators.
    if (vermo::environmentThousandsSeparator() != " ")
        GTEST_SKIP() << "the environment's numeric locale has a separator of its own";
    EXPECT_EQ(text(QStringLiteral("Num2Text(1234567.891, 2)")), QStringLiteral("1 234 567,89"));
}

TEST_P(SqlFunctions, BlobFunctions)
{
    struct Case {
        QString expression;
        std::optional<QByteArray> result;
    };
    const Case cases[] = {
        {QStringLiteral("BlobCat(%1, null)").arg(blob("abc")), QByteArray("abc")},
        {QStringLiteral("BlobCat(null, null)"), QByteArray("")},
        {QStringLiteral("BlobCat(%1, %2)").arg(blob("abc"), blob("def")), QByteArray("abcdef")},
        {QStringLiteral("BlobCatStr(%1, 'def')").arg(blob("abc")), QByteArray("abcdef")},
        {QStringLiteral("BlobCatStr(null, 'ďalej')"), w1250("ďalej")},
        {QStringLiteral("StrBlob('šípka')"), w1250("šípka")},
        {QStringLiteral("BlobUpper(%1)").arg(blob("šípka")), w1250("šíPKA")},
        {QStringLiteral("BlobWrap(%1, 4)").arg(blob("aaa bbb ccc")), QByteArray("aaa \r\nbbb \r\nccc")},
        {QStringLiteral("BlobWrap(%1, 3)").arg(blob("aaa b")), QByteArray("aaa b")},
        {QStringLiteral("BlobWrap(%1, 1)").arg(blob("''x y z'' ab")), QByteArray("'x y z' \r\nab")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytes(c.expression), c.result) << c.expression.toStdString();
    // A blob result can go on as text.
    EXPECT_EQ(text(QStringLiteral("cast(BlobUpper(%1) as blob sub_type text character set win1250)").arg(blob("ďakujem"))),
              QStringLiteral("ďAKUJEM"));
}

TEST_P(SqlFunctions, BlobComparisons)
{
    struct Case {
        QString a, b;
        int equal, equalIgnoringCase;
    };
    const QString empty = blob(QString());
    // NULL equals NULL but not an empty blob. The case-insensitive comparison folds only ASCII, so
    // á and Á differ in both comparisons. A prefix never counts as equal.
    const Case cases[] = {
        {QStringLiteral("null"), QStringLiteral("null"), 1, 1},
        {QStringLiteral("null"), empty, 0, 0},
        {empty, empty, 1, 1},
        {blob("abc"), blob("ABC"), 0, 1},
        {blob("á"), blob("Á"), 0, 0},
        {blob("abc"), blob("abcd"), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integer(QStringLiteral("BlobComp(%1, %2)").arg(c.a, c.b)), c.equal) << c.a.toStdString();
        EXPECT_EQ(integer(QStringLiteral("BlobIComp(%1, %2)").arg(c.a, c.b)), c.equalIgnoringCase)
            << c.a.toStdString();
    }
}

// Writes a blob segment by segment through the client library.
ISC_QUAD writeBlob(fb::Database& database, fb::Transaction& tr, const QByteArray& text, const std::vector<int>& sizes)
{
    // Creates the blob through the ISC API so that the segment sizes can be chosen. The sizes
    // repeat in a cycle and the last segment is cut to what is left: 10 bytes with sizes {4, 3}
    // become segments of 4, 3 and 3.
    ISC_STATUS_ARRAY status{};
    isc_blob_handle handle = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, database.handle(), tr.handle(), &handle, &id, 0, nullptr);
    fb::check(status);
    for (qsizetype pos = 0, i = 0; pos < text.size(); ++i) {
        // isc_put_segment takes an unsigned short length, so each entry of sizes must be at most
        // 65535.
        const auto n = static_cast<unsigned short>(qMin<qsizetype>(sizes[i % sizes.size()], text.size() - pos));
        isc_put_segment(status, &handle, n, text.constData() + pos);
        fb::check(status);
        pos += n;
    }
    isc_close_blob(status, &handle);
    fb::check(status);
    // The returned id refers to a blob created in tr, which must stay open until a row in that
    // transaction stores it.
    return id;
}

TEST_P(SqlFunctions, BlobCompReadsTextsStoredInSegmentsOfDifferentSizes)
{
    f.exec(QStringLiteral("create table segmented (id integer, a blob, b blob)"));
    // Repeated 200 times, the text is several kilobytes long, so each list of sizes gives the blob
    // a different segment layout.
    const QByteArray stored = w1250("Dlhý text uložený po kúskoch rôznej dĺžky. ").repeated(200);
    QByteArray other = stored;
    // Only the final byte differs, so a comparison that stops early or misreads a segment boundary
    // would show up.
    other[other.size() - 1] = 'x';

    fb::Transaction tr(f.db());
    tr.start();
    // Blobs 0 and 1 hold the same text in different layouts and go into row 0; blobs 2 and 3
    // differ in their last byte and go into row 1.
    ISC_QUAD ids[4] = {writeBlob(f.db(), tr, stored, {1, 7, 300, 13}), writeBlob(f.db(), tr, stored, {4000, 3}),
                       writeBlob(f.db(), tr, stored, {80}), writeBlob(f.db(), tr, other, {81, 5})};
    for (int row = 0; row < 2; ++row) {
        // A hand-built input descriptor binds the two raw ISC_QUAD ids as blob parameters, which
        // the Query wrapper is not used for here.
        XSQLDA* in = static_cast<XSQLDA*>(calloc(1, XSQLDA_LENGTH(2)));
        in->version = SQLDA_VERSION1;
        in->sqln = in->sqld = 2;
        for (int i = 0; i < 2; ++i) {
            in->sqlvar[i].sqltype = SQL_BLOB;
            in->sqlvar[i].sqllen = sizeof(ISC_QUAD);
            in->sqlvar[i].sqldata = reinterpret_cast<ISC_SCHAR*>(&ids[row * 2 + i]);
        }
        ISC_STATUS_ARRAY status{};
        const QByteArray sql = QByteArrayLiteral("insert into segmented (id, a, b) values (") + QByteArray::number(row)
                               + QByteArrayLiteral(", ?, ?)");
        // The insert runs in the same transaction that created the blobs, before that transaction
        // commits.
        isc_dsql_execute_immediate(status, f.db().handle(), tr.handle(), 0, sql.constData(), SQL_DIALECT_V6, in);
        free(in);
        fb::check(status);
    }
    tr.commit();

    // Row 0 holds the same text twice, row 1 texts that differ in their last byte.
    const QString compare = QStringLiteral("select BlobComp(a, b) || BlobIComp(a, b) from segmented where id = %1");
    // 11 means both comparisons report the blobs equal; 00 means both report them unequal.
    EXPECT_EQ(f.select(compare.arg(0)).bytes, QByteArray("11"));
    EXPECT_EQ(f.select(compare.arg(1)).bytes, QByteArray("00"));
}

}  // namespace

// The legacy library and the UDR module give identical results: the same
// selects run on a database declared by udf/vermo_udf.sql and on one declared
// by udf/vermo_udr.sql, and every outcome (value, NULL or error) must match.
// Where the answer is known without the library it is checked too, so that
// both cannot be wrong alike.

#include "function_database.h"

#include "udf/fold_tables.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using udftest::FunctionDatabase;
using udftest::Interface;
using udftest::Outcome;

namespace {

class IdenticalResults : public ::testing::Test {
protected:
    // The outcome of a select on both databases, which must agree.
    Outcome both(const QString& sql, const QVariantMap& params = {})
    {
        const Outcome legacy = udf.select(sql, params);
        const Outcome module = udr.select(sql, params);
        EXPECT_EQ(legacy, module) << sql.toStdString();
        return legacy;
    }

    Outcome bothValue(const QString& expression)
    {
        return both(QStringLiteral("select %1 from rdb$database").arg(expression));
    }

    void execBoth(const QString& sql, const QVariantMap& params = {})
    {
        udf.exec(sql, params);
        udr.exec(sql, params);
    }

    FunctionDatabase udf{Interface::Udf};
    FunctionDatabase udr{Interface::Udr};
};

// 0 to 255, one row each.
const QString kBytes = QStringLiteral(
    "with recursive n as (select 0 as i from rdb$database union all select i + 1 from n where i < 255) ");

QByteArray mapped(const QByteArray& text, const vermo::fold::Table& table)
{
    QByteArray out = text;
    for (char& c : out)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

TEST_F(IdenticalResults, EveryByteThroughTheMappings)
{
    struct Mapping {
        const char* function;
        const vermo::fold::Table& table;
    };
    const Mapping mappings[] = {{"UpperKvo", vermo::fold::kUpper},
                                {"LowerKvo", vermo::fold::kLower},
                                {"UpperKvo2", vermo::fold::kSearchKey}};
    QByteArray all;
    for (int i = 1; i < 256; ++i)
        all += static_cast<char>(i);

    for (const Mapping& m : mappings) {
        // Each byte alone: its length and byte after the mapping. Byte 0 ends
        // the text at once, as a CSTRING would.
        const QString each = kBytes + QStringLiteral("select list(i || ':' || octet_length(r) || ':' || ascii_val(r), ' ') "
                                                     "from (select i, %1(ascii_char(i)) as r from n order by i)")
                                          .arg(QLatin1String(m.function));
        QByteArray expected = "0:0:0";
        for (int i = 1; i < 256; ++i)
            expected += ' ' + QByteArray::number(i) + ':' + '1' + ':' + QByteArray::number(m.table[i]);
        EXPECT_EQ(both(each).bytes, expected) << m.function;

        // All of them in one text of the full declared length.
        const QString whole =
            kBytes + QStringLiteral("select %1(cast((select list(ascii_char(i), '') from n where i > 0) "
                                    "as varchar(255) character set win1250)) from rdb$database")
                         .arg(QLatin1String(m.function));
        EXPECT_EQ(both(whole).bytes, mapped(all, m.table)) << m.function;
    }

    // IsEmptyString over every byte alone: the blanks, and byte 0 (an empty text).
    const QString empties =
        kBytes + QStringLiteral("select list(i, ' ') from (select i from n where IsEmptyString(ascii_char(i)) = 1 order by i)");
    EXPECT_EQ(both(empties).bytes, QByteArray("0 9 10 11 12 13 32 160"));
}

TEST_F(IdenticalResults, NullsEmptyTextsAndOddArguments)
{
    const QString nothing = QStringLiteral("cast('' as blob sub_type text)");
    const QString abc = QStringLiteral("cast('abc def' as blob sub_type text)");
    const QString expressions[] = {
        "UpperKvo(null)", "LowerKvo(null)", "UpperKvo2(null)", "IsEmptyString(null)",
        "UpperKvo('')", "LowerKvo('')", "UpperKvo2('')", "IsEmptyString('')",
        // A zero byte ends a text, trailing blanks stay, a CHAR argument comes padded.
        "UpperKvo('ab' || ascii_char(0) || 'cd')", "IsEmptyString(' ' || ascii_char(0) || 'x')",
        "'[' || UpperKvo2('ab  ') || ']'", "'[' || LowerKvo(cast('X' as char(300))) || ']'",
        "Modulo(null, 5)", "Modulo(5, null)", "Modulo(null, null)", "Modulo(7, -3)", "Modulo(-7, 3)",
        "Modulo(-2147483648, -1)", "Modulo('12', '5')", "Modulo(2147483648, 1)",
        "Num2Text(null, 2)", "Num2Text(1.5, null)", "Num2Text(null, null)", "Num2Text('1234,5', 2)",
        "NumInWords(null, 0, 'SVK')", "NumInWords(null, 0, 'svk')", "NumInWords(12, null, 'SVK')",
        "NumInWords(12, 0, null)", "NumInWords(12, 0, '')", "NumInWords(12, 0, 'SVK ')", "NumInWords(0, 0, 'SVK')",
        "BlobCat(null, null)", "BlobCat(null, " + nothing + ")", "BlobCat(" + abc + ", null)",
        "BlobCatStr(null, null)", "BlobCatStr(null, '')", "BlobCatStr(" + abc + ", null)",
        "BlobUpper(null)", "BlobUpper(" + nothing + ")", "StrBlob(null)", "StrBlob('')",
        "BlobComp(null, null)", "BlobComp(null, " + nothing + ")", "BlobComp(" + nothing + ", " + nothing + ")",
        "BlobIComp(null, " + abc + ")", "BlobIComp(" + abc + ", cast('ABC DEF' as blob))",
        "BlobWrap(null, 3)", "BlobWrap(" + abc + ", null)", "BlobWrap(" + abc + ", -5)", "BlobWrap(" + nothing + ", 3)",
        "VERMO_UDF_VERSION()",
        // Too long for the declared argument: the engine refuses both alike.
        "UpperKvo(lpad('', 256, 'x'))", "IsEmptyString(lpad('', 256, ' '))", "NumInWords(1, 0, lpad('', 33, 'S'))",
        "BlobCatStr(null, lpad('', 32766, 'x'))", "StrBlob(lpad('', 32766, 'x'))", "Modulo('x', 1)",
    };
    for (const QString& e : expressions)
        bothValue(e);
    EXPECT_TRUE(bothValue(QStringLiteral("UpperKvo(lpad('', 256, 'x'))")).error);
    EXPECT_EQ(bothValue(QStringLiteral("BlobUpper(null)")).bytes, QByteArray(""));
}

// The one difference, and it lies in the engine, before any call: it will not
// convert a text into a blob argument of a legacy function, while it does so
// for an external routine.
TEST_F(IdenticalResults, OnlyTheUdrEngineTurnsATextArgumentIntoABlob)
{
    const QString sql = QStringLiteral("select BlobUpper('abc') from rdb$database");
    EXPECT_TRUE(udf.select(sql).error);
    EXPECT_EQ(udr.select(sql).bytes, QByteArray("ABC"));
}

TEST_F(IdenticalResults, NumbersInEveryFormat)
{
    const QString values = QStringLiteral(
        "(select cast(0 as double precision) as v from rdb$database union all select 0.5 from rdb$database "
        "union all select -0.125 from rdb$database union all select 0.125 from rdb$database "
        "union all select 1234567.891 from rdb$database union all select -1234.5 from rdb$database "
        "union all select 999999.9995 from rdb$database union all select 1e15 from rdb$database "
        "union all select -1e-300 from rdb$database union all select 2500.99 from rdb$database "
        "union all select -19999999999.9 from rdb$database union all select 20000000000 from rdb$database "
        "union all select 1.7976931348623157e308 from rdb$database union all select -1.7976931348623157e308 from rdb$database)");
    const QString decimals = QStringLiteral(
        "(select -5 as d from rdb$database union all select 0 from rdb$database union all select 2 from rdb$database "
        "union all select 3 from rdb$database union all select 18 from rdb$database union all select 25 from rdb$database)");
    const QString languages = QStringLiteral(
        "(select 'SVK' as l from rdb$database union all select 'svk' from rdb$database union all select '' from rdb$database)");

    const Outcome texts = both(QStringLiteral("select list(Num2Text(v, d), '|') from (select v, d from %1 cross join %2 "
                                              "order by v, d)")
                                   .arg(values, decimals));
    ASSERT_TRUE(texts.bytes);
    EXPECT_EQ(texts.bytes->count('|'), 14 * 6 - 1);
    const Outcome words = both(QStringLiteral("select list(NumInWords(v, 0, l), '|') from (select v, l from %1 cross join %2 "
                                              "order by v, l)")
                                   .arg(values, languages));
    ASSERT_TRUE(words.bytes);
    QStringEncoder w1250("windows-1250");
    EXPECT_TRUE(words.bytes->contains(QByteArray(w1250.encode(QStringLiteral("dvetisícpäťsto")))));
}

// Text of every byte but zero, in words of varying length so that wrapping
// has places to break.
QByteArray longText(int size, int seed)
{
    QByteArray text;
    text.reserve(size);
    for (int i = 0; text.size() < size; ++i) {
        const int c = 1 + (i * 7 + seed) % 255;
        text += static_cast<char>(c);
        if (i % (3 + seed % 11 + i % 13) == 0)
            text += i % 2 ? ' ' : '-';
    }
    return text.left(size);
}

QByteArray asciiUpper(QByteArray text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

TEST_F(IdenticalResults, BlobsOverTheSegmentLimit)
{
    const QByteArray a = longText(70'000, 3);
    const QByteArray b = longText(200'000, 8);
    QByteArray zero = a;
    zero[66'000] = '\0';
    execBoth(QStringLiteral("create table big (id integer, a blob, b blob)"));
    execBoth(QStringLiteral("insert into big values (1, :a, :b)"), {{"a", a}, {"b", b}});
    execBoth(QStringLiteral("insert into big values (2, :a, :b)"), {{"a", a}, {"b", asciiUpper(a)}});
    execBoth(QStringLiteral("insert into big values (3, :a, :b)"), {{"a", zero}, {"b", a}});

    auto row = [this](const char* expression, int id) {
        return both(QStringLiteral("select %1 from big where id = %2").arg(QLatin1String(expression)).arg(id)).bytes;
    };
    EXPECT_EQ(row("BlobCat(a, b)", 1), a + b);
    EXPECT_EQ(row("BlobCat(b, null)", 1), b);
    EXPECT_EQ(row("BlobCatStr(b, 'koniec')", 1), b + "koniec");
    EXPECT_EQ(row("BlobUpper(a)", 1), asciiUpper(a));
    EXPECT_EQ(row("BlobUpper(a)", 3), asciiUpper(a.left(66'000)));
    EXPECT_EQ(row("BlobComp(a, b) || BlobIComp(a, b)", 1), QByteArray("00"));
    EXPECT_EQ(row("BlobComp(a, b) || BlobIComp(a, b)", 2), QByteArray("01"));
    EXPECT_EQ(row("BlobComp(a, a) || BlobIComp(b, b)", 1), QByteArray("11"));
    EXPECT_EQ(row("BlobComp(a, b) || BlobIComp(a, b)", 3), QByteArray("00"));
    for (const char* wrap : {"BlobWrap(a, 1)", "BlobWrap(b, 40)", "BlobWrap(b, 70000)", "BlobWrap(a, 0)"}) {
        const auto wrapped = row(wrap, 1);
        ASSERT_TRUE(wrapped) << wrap;
        EXPECT_GE(wrapped->size(), a.size()) << wrap;
    }
    row("BlobWrap(a, 30)", 3);
}

}  // namespace

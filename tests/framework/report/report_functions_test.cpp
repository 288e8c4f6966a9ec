// The program's report functions and the expressions that call them.

#include "framework/report/report_expression.h"
#include "framework/report/report_functions.h"
#include "core/text_helpers.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Names from a fixed table; functions from the registered libraries.
class Names : public report::ExpressionResolver {
public:
    // Values are keyed by the name exactly as the expression hands it over. A name missing from
    // the table makes value return false; the MONEYTOSTR(NEZNAME) case expects the function then
    // to give the words for zero.
    QHash<QString, QVariant> values;
    bool value(const QString& name, QVariant& out) const override
    {
        if (!values.contains(name))
            return false;
        out = values.value(name);
        return true;
    }
    // Libraries are asked in the order registeredFunctionLibraries returns them, and the first
    // whose functionIndex knows the name runs it. The result is false when no registered library
    // knows the name.
    bool call(const QString& name, const QVariantList& args, QVariant& out) const override
    {
        for (report::FunctionLibrary* l : report::registeredFunctionLibraries()) {
            const int i = l->functionIndex(name);
            if (i >= 0) {
                out = l->DoFunction(i, args);
                return true;
            }
        }
        return false;
    }
    // No test here uses aggregates, so every aggregate evaluates to a null QVariant.
    QVariant aggregate(const QString&, const report::Expression&) const override { return {}; }
};

// Parses and evaluates in one step. A parse failure records a failed expectation carrying the
// parser's message and returns a null QVariant, so a bad case fails without crashing. The default
// Names holds no values.
QVariant eval(const QString& text, const Names& names = Names())
{
    QString error;
    const auto e = report::Expression::parse(text, &error);
    EXPECT_TRUE(e) << text.toStdString() << ": " << error.toStdString();
    return e ? e->evaluate(names) : QVariant();
}

TEST(KvoFunctionLibrary, ListsItsFunctionsUnderBrisoltWithTheirDescriptions)
{
    // The order of List fixes the indexes DoFunction takes: MONEYTOSTR is 0, ASCURRENCYSTR is 1
    // and MONEYCENTSTOSTR is 2.
    TKvoFunctionLibrary lib;
    EXPECT_EQ(lib.List, QStringList({QStringLiteral("MONEYTOSTR"), QStringLiteral("ASCURRENCYSTR"),
                                     QStringLiteral("MONEYCENTSTOSTR")}));
    ASSERT_EQ(lib.descriptions.size(), 3);
    EXPECT_EQ(lib.descriptions[0].category, QStringLiteral("Brisolt"));
    EXPECT_EQ(lib.descriptions[0].description, QStringLiteral("MONEYTOSTR(<Number>)/Vráti číslo ako text suma slovom."));
    EXPECT_EQ(lib.descriptions[1].category, QStringLiteral("Brisolt"));
    EXPECT_EQ(lib.descriptions[1].description,
              QStringLiteral("ASCURRENCYSTR(<Number>)/Vráti numerickú hodnotu formátovanú podľa nastavenia OS pre lokálnu menu"));
    EXPECT_EQ(lib.descriptions[2].category, QStringLiteral("Brisolt"));
    // Index 3 lies past the three functions; the test expects the integer 0 back rather than an
    // error.
    EXPECT_EQ(lib.DoFunction(3, {QVariant(5)}), QVariant(0));
}

// The price on a complaint sheet in words with its cents, the noun agreeing
// with the count.
TEST(KvoFunctionLibrary, MoneyCentsToStrWritesEurosAndCents)
{
    // This holder keeps the library registered for the test, so Names::call can find
    // MONEYCENTSTOSTR.
    report::KvoFunctionsRegistration registration;
    // Traced cases: -12.5 loses its sign. 0.999 rounds to 100 cents, which carry into one euro.
    // The cents part is dropped when it is zero (21), and the euros when they are zero (0.99), so
    // only 0 gives "nula eur". Nouns follow the count: 1 takes euro/cent, 2 to 4 take eurá/centy,
    // and others take eur/centov.
    const struct {
        const char* expression;
        const char* words;
    } cases[] = {
        {"MONEYCENTSTOSTR(237.44)", "dvestotridsaťsedem eur štyridsaťštyri centov"},
        {"MONEYCENTSTOSTR(-12.5)", "dvanásť eur päťdesiat centov"},
        {"MONEYCENTSTOSTR(1.01)", "jedno euro jeden cent"},
        {"MONEYCENTSTOSTR(2.02)", "dve eurá dva centy"},
        {"MONEYCENTSTOSTR(4.04)", "štyri eurá štyri centy"},
        {"MONEYCENTSTOSTR(21)", "dvadsaťjeden eur"},
        {"MONEYCENTSTOSTR(0.99)", "deväťdesiatdeväť centov"},
        {"MONEYCENTSTOSTR(0.999)", "jedno euro"},
        {"MONEYCENTSTOSTR(0)", "nula eur"},
        {"MONEYCENTSTOSTR(1234.1)", "jedentisícdvestotridsaťštyri eur desať centov"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(QString::fromUtf8(c.expression)).toString(), QString::fromUtf8(c.words)) << c.expression;
}

TEST(KvoFunctionLibrary, MoneyToStrCutsToAWholeNumberAndDropsTheSign)
{
    report::KvoFunctionsRegistration registration;
    Names names;
    names.values.insert(QStringLiteral("CENA"), 1234.99);
    names.values.insert(QStringLiteral("ROZSAH"), 2.5);
    names.values.insert(QStringLiteral("CENA_MJ"), 12.0);
    // Amounts are cut toward zero, and the sign is dropped. So -0.99 gives 0, 2.5 * 12 gives 30,
    // and (1234.99 + 0.02) * 2 = 2470.02 gives 2470. The text '2500' is read as a number, and
    // MASTER.CENA is expected to resolve like CENA.
    const struct {
        const char* expression;
        qint64 words;
    } cases[] = {
        {"MONEYTOSTR(1234.99)", 1234},
        {"MONEYTOSTR(-15)", 15},
        {"MONEYTOSTR(-0.99)", 0},
        {"MONEYTOSTR(CENA)", 1234},
        {"MONEYTOSTR(MASTER.CENA)", 1234},
        {"MONEYTOSTR(ROZSAH * CENA_MJ)", 30},
        {"MONEYTOSTR((CENA + 0.02) * 2)", 2470},
        {"MONEYTOSTR('2500')", 2500},
        {"MONEYTOSTR(NEZNAME)", 0},
    };
    // Each case is compared with Cislo_Slovom of the expected integer, so the table checks the cut
    // and the sign. The two checks after the loop pin the spelling itself.
    for (const auto& c : cases)
        EXPECT_EQ(eval(QString::fromUtf8(c.expression), names).toString(), Cislo_Slovom(c.words)) << c.expression;
    EXPECT_EQ(eval(QStringLiteral("MONEYTOSTR(1234.99)")).toString(), QStringLiteral("jedentisícdvestotridsaťštyri"));
    EXPECT_EQ(eval(QStringLiteral("MONEYTOSTR(-15)")).toString(), QStringLiteral("pätnásť"));
}

TEST(KvoFunctionLibrary, AsCurrencyStrFollowsTheRegionalCurrency)
{
    report::KvoFunctionsRegistration registration;
    // The expected text comes from the default QLocale, so this equality holds under any locale;
    // the three checks after it hold only under sk_SK.
    const QString text = eval(QStringLiteral("ASCURRENCYSTR(1234.5)")).toString();
    EXPECT_EQ(text, QLocale().toCurrencyString(1234.5));
    // sk_SK, as the tests pin it: grouped, decimal comma, euro after the amount.
    EXPECT_TRUE(text.startsWith(QStringLiteral("1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("234,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("€"))) << text.toStdString();
}

TEST(KvoFunctionLibrary, IsRegisteredWhileAnyHolderLives)
{
    // True when any registered library knows MONEYTOSTR.
    auto registered = [] {
        for (report::FunctionLibrary* l : report::registeredFunctionLibraries())
            if (l->functionIndex(QStringLiteral("MONEYTOSTR")) >= 0)
                return true;
        return false;
    };
    // No test may leave a holder alive, or the library would still be found before the first
    // holder here.
    EXPECT_FALSE(registered());
    {
        report::KvoFunctionsRegistration first;
        {
            report::KvoFunctionsRegistration second;
            EXPECT_TRUE(registered());
        }
        // The outer holder alone still keeps the library registered once the inner one is
        // destroyed.
        EXPECT_TRUE(registered());
    }
    EXPECT_FALSE(registered());
}

TEST(Expression, EvaluatesOperatorsAndBuiltIns)
{
    // A is an integer and B a double, so the cases show which operations keep integers and which
    // give doubles.
    Names names;
    names.values.insert(QStringLiteral("A"), qint64(7));
    names.values.insert(QStringLiteral("B"), 2.5);
    names.values.insert(QStringLiteral("T"), QStringLiteral("abc"));
    names.values.insert(QStringLiteral("N"), QVariant());
    names.values.insert(QStringLiteral("D"), QDate(2024, 3, 5));
    // In the cases, 7 / 2 gives the double 3.5 while + and * on integers stay qint64. Division by
    // zero, and arithmetic with null, give null. Text + number concatenates. Two nulls compare
    // equal, but null never equals 0. Names match in any letter case. A date plus an integer adds
    // days: 5 March + 30 = 4 April.
    const struct {
        const char* expression;
        QVariant expected;
    } cases[] = {
        {"1 + 2 * 3", qint64(7)},
        {"(1 + 2) * 3", qint64(9)},
        {"-A + 1", qint64(-6)},
        {"A / 2", 3.5},
        {"A * B", 17.5},
        {"A / 0", QVariant()},
        {"N + 1", QVariant()},
        {"T + A", QStringLiteral("abc7")},
        {"'it''s'", QStringLiteral("it's")},
        {"A = 7 and not (B > 3)", true},
        {"A <> 7 or T = 'abc'", true},
        {"N = N", true},
        {"N = 0", false},
        {"a >= 7", true},
        {"IF(A > 5, 'veľa', 'málo')", QStringLiteral("veľa")},
        {"D + 30", QDate(2024, 4, 4)},
        {"FORMATDATETIME('yyyy/MM/dd', D)", QStringLiteral("2024/03/05")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(QString::fromUtf8(c.expression), names), c.expected) << c.expression;
}

TEST(Expression, RejectsWhatIsNotAnExpression)
{
    // Each text must fail to parse and leave a non-empty error. They are a dangling operator, an
    // open bracket, an unterminated string, two operands with no operator, IF with two arguments,
    // SUM with two arguments, an unknown operator and a lone symbol.
    for (const char* text : {"1 +", "(A", "'open", "A B", "IF(1, 2)", "SUM(A, B)", "A ! B", "#"}) {
        QString error;
        EXPECT_FALSE(report::Expression::parse(QString::fromUtf8(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

} // namespace

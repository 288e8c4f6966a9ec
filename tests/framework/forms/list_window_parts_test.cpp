// What the coming modules take from the list-window base: a date range, the
// status-bar totals, the first query when shown (a chooser's filters set by
// its opener), report variables and the cell-painting hook.
#include "tests/framework/forms/list_window_fixture.h"

#include "framework/forms/list_totals.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace {

// Work entries over table vykony: a date range, totals and a struck-out
// cell for a zero price.
class TfrmTestVykony : public framework::ListWindow {
public:
    // queryOnShow sets FirstQueryOnShow, which the chooser test uses to set a filter before the
    // first query.
    explicit TfrmTestVykony(fb::Database& db, bool queryOnShow = false)
        : ListWindow(db)
    {
        Table = u"vykony"_s;
        Select = {u"select a.jedin,a.datum,a.cena"_s, u"from vykony a"_s};
        AddColumn(u"JEDIN"_s, u"Číslo"_s, u"a.jedin"_s, 60);
        AddColumn(u"DATUM"_s, u"Dátum"_s, u"a.datum"_s, 90);
        AddColumn(u"CENA"_s, u"Cena"_s, u"a.cena"_s, 90);
        // AddDateRange returns the from and to edits as a pair, which are unpacked here into the
        // members.
        std::tie(eOd, eDo) = AddDateRange(u"Od:"_s, u"Do:"_s, u"a.datum"_s);
        // The totals are the row count and the CENA sum in cents; 100.10 and 1234.55 give 133465.
        Totals = [](const framework::DataSet& d) {
            return QStringList{u"Počet záznamov: %1"_s.arg(d.fetchedCount()),
                               u"Spolu: "_s + framework::MoneyPanelText(framework::SumCents(d, u"CENA"_s))};
        };
        FirstQueryOnShow = queryOnShow;
        Print = framework::ListPrint{u"TEST-VYKONY"_s, true, u"Tlač výkonov"_s, u"Vykony.frf"_s,
                                     {u"select a.jedin from temp_spracuj x"_s,
                                      u"left join vykony a on a.jedin=x.cislo"_s}};
        // Two report variables, the first with an empty value.
        Print->Variables = [] { return framework::QueryParams{{u" Nastavenia"_s, {}}, {u"TlacitDruhuStranu"_s, true}}; };
        FormCreate();
    }

    TIBDate* eOd;
    TIBDate* eDo;

protected:
    void gr1DrawColumnCell(int row, int, TCellStyle& style) override
    {
        // CENA is read at two decimals; a zero price strikes out the whole row's cells.
        if (ibList->decimalValue(row, ibList->fieldIndex(u"CENA"_s), 2) == 0)
            style.font.setStrikeOut(true);
    }
};

class ListParts : public formstest::ListFixture {
protected:
    void SetUp() override
    {
        // The Slovak locale makes money use a decimal comma. Row 2 has a zero price and row 4 a
        // null price, which the totals treat as adding nothing.
        QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
        exec(u"insert into vykony (jedin, datum, cena) values (1, '2026-01-10', 100.10)"_s);
        exec(u"insert into vykony (jedin, datum, cena) values (2, '2026-02-10', 0)"_s);
        exec(u"insert into vykony (jedin, datum, cena) values (3, '2026-03-10', 1234.55)"_s);
        exec(u"insert into vykony (jedin, datum, cena) values (4, '2026-04-10', null)"_s);
    }

    static QStringList panels(framework::ListWindow& w)
    {
        QStringList t;
        // Only labels directly under the status bar, in child order, so panels(*w).value(0) is the
        // count.
        for (QLabel* l : w.sbStatus->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            t << l->text();
        return t;
    }
};

// The from date is later than the to date, yet rows 2 and 3 are still found, and the edits are
// swapped into order. Clearing the end opens the range, which adds row 4.
TEST_F(ListParts, DateRangeFiltersInEitherOrderAndPutsTheDatesInOrder)
{
    auto w = openList<TfrmTestVykony>();
    w->eOd->setDate(QDate(2026, 3, 31));
    w->eDo->setDate(QDate(2026, 2, 1));
    w->Refresh();
    EXPECT_EQ(keys(*w), (QList<qint64>{2, 3}));
    EXPECT_EQ(w->eOd->Date().toDate(), QDate(2026, 2, 1));
    EXPECT_EQ(w->eDo->Date().toDate(), QDate(2026, 3, 31));

    w->eDo->Clear();
    w->Refresh();
    EXPECT_EQ(keys(*w), (QList<qint64>{2, 3, 4}));
}

TEST_F(ListParts, TotalsCoverTheWholeFilteredResultExactly)
{
    auto w = openList<TfrmTestVykony>();
    // 100.10 + 0 + 1234.55 + empty
    EXPECT_EQ(panels(*w), (QStringList{u"Počet záznamov: 4"_s, u"Spolu: "_s + framework::MoneyPanelText(133465)}));

    w->eOd->setDate(QDate(2026, 2, 1));
    w->eDo->setDate(QDate(2026, 2, 28));
    w->Refresh();
    EXPECT_EQ(panels(*w).value(0), u"Počet záznamov: 1"_s);
    // February holds only row 2, whose price is 0.
    EXPECT_TRUE(panels(*w).value(1).contains(u"0,00"_s)) << panels(*w).value(1).toStdString();
    EXPECT_FALSE(w->ibList->controlsDisabled());
}

TEST_F(ListParts, MoneyPanelTextIsExactAndAtLeastNineWide)
{
    // The symbol and group separator come from the default locale that SetUp set.
    const QString sym = QLocale().currencySymbol();
    const QChar group = QLocale().groupSeparator().at(0);
    struct Case {
        qint64 cents;
        QString text;
    } cases[] = {
        {0, u"     0,00 "_s + sym},
        {5, u"     0,05 "_s + sym},
        {-4050, u"   -40,50 "_s + sym},
        {123456789012345, u"1"_s + group + u"234"_s + group + u"567"_s + group + u"890"_s + group + u"123,45 "_s + sym},
    };
    // The text is padded to nine characters: "0,00" gets five spaces and "-40,50" three. Longer
    // amounts are not cut.
    for (const Case& c : cases)
        EXPECT_EQ(framework::MoneyPanelText(c.cents), c.text) << c.cents;
}

TEST_F(ListParts, AChoosersFiltersSetBeforeShowingDecideItsFirstQuery)
{
    TfrmTestVykony w(db.db(), true);
    // With FirstQueryOnShow set, construction runs no query.
    EXPECT_FALSE(w.ibList->isActive());
    w.eOd->setDate(QDate(2026, 3, 1));
    w.Tag = 1;
    activate(&w);
    // The from date set before showing decides the first query, giving only rows 3 and 4.
    EXPECT_EQ(keys(w), (QList<qint64>{3, 4}));
}

TEST_F(ListParts, PrintGivesTheReportItsVariables)
{
    auto w = openList<TfrmTestVykony>();
    // The T key starts printing in this list, and the factory's window records the variables.
    QTest::keyClick(w->gr1, Qt::Key_T);
    ASSERT_EQ(printed.variables.size(), 2);
    EXPECT_EQ(printed.variables[0].first, u" Nastavenia"_s);
    EXPECT_EQ(printed.variables[1], qMakePair(u"TlacitDruhuStranu"_s, QVariant(true)));
}

TEST_F(ListParts, TheModulesCellHookRunsAfterTheGridsRules)
{
    auto w = openList<TfrmTestVykony>();
    ASSERT_TRUE(w->Locate(2));
    TCellStyle style;
    // The hook is called for the located row, column 1; row 2's price is 0.
    w->gr1->OnDrawColumnCell(w->gr1, w->ibList->recNo(), 1, style);
    EXPECT_TRUE(style.font.strikeOut());
    ASSERT_TRUE(w->Locate(1));
    TCellStyle plain;
    w->gr1->OnDrawColumnCell(w->gr1, w->ibList->recNo(), 1, plain);
    EXPECT_FALSE(plain.font.strikeOut());
}

} // namespace

// The finance journal with its document types and breakdown: the totals of
// the status bar, the filters, the amount rules of the entry form, copying,
// the remembered document type, refused input and deletes, and a row held by
// another workstation.
#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/kvo_button.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "framework/report/print_window.h"
#include "modules/journal/breakdown.h"
#include "modules/journal/cash_book.h"
#include "modules/journal/document_types.h"
#include "modules/journal/journal_form.h"
#include "modules/journal/journal_list.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "shell/main_window.h"
#include "tests/modules/module_fixture.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QStatusBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using modulestest::focused;
using modulestest::key;
using modulestest::type;

namespace {

const QString kNull = u"null"_s;

// Base for every journal test: each test starts with three contacts, three document types keyed 1
// to 3 and three categories, with the key generators set to 100 so that the first row a form adds
// gets key 101.
class Financie : public modulestest::ModuleFixture {
protected:
    Financie()
    {
        // Partners are picked below by key 1, 2 and 3 in this order; the existing partner-filter
        // comment depends on the first name being key 1.
        contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s, u"Čech Dušan"_s});
        exec(u"insert into druhy_dokladov (jedin, skratka, nazov) values (1, 'PPD', 'Príjmový doklad')"_s);
        exec(u"insert into druhy_dokladov (jedin, skratka, nazov) values (2, 'VPD', 'Výdavkový doklad')"_s);
        exec(u"insert into druhy_dokladov (jedin, skratka, nazov) values (3, 'FA', 'Faktúra')"_s);
        exec(u"set generator druhy_dokladov_id to 100"_s);
        // Category 1 is of kind 1 with a default description, category 2 of kind -1 with its own,
        // and category 3 has neither, so the form offers both amounts for it; the amount-rule
        // tests choose among these three.
        exec(u"insert into dennik_clenenie (jedin, nazov, druh_pohybu, popis) values (1, 'Tržby', 1, 'Tržba za tovar')"_s);
        exec(u"insert into dennik_clenenie (jedin, nazov, druh_pohybu, popis) values (2, 'Nájom', -1, 'Nájomné')"_s);
        exec(u"insert into dennik_clenenie (jedin, nazov) values (3, 'Rôzne')"_s);
        exec(u"set generator dennik_clenenie_id to 100"_s);
        // Fixed entries use keys 1 to 20 and 901, so a form's first new entry is 101 and never
        // collides with them.
        exec(u"set generator dennik_id to 100"_s);
    }

    // A journal entry; amounts as SQL literals ("100.00" or "null").
    void entry(int jedin, const QString& prijem, const QString& vydaj, int adresar = 1, int druh = 1,
               const QString& clenenie = u"3"_s, const QString& datum = u"2024-03-05"_s,
               const QString& popis = u"popis"_s, const QString& adresar2 = kNull)
    {
        // Dates and descriptions are quoted here, while amounts, the intermediary and the category
        // are not, so a caller passes "null" for an empty one; the last arg call fills %5 to %9 in
        // a single pass.
        exec(u"insert into dennik (jedin, druh_dokladu, datum, adresar, adresar2, clenenie, popis, prijem, vydaj) "
             "values (%1, %2, '%3', %4, %5, %6, '%7', %8, %9)"_s.arg(jedin)
                 .arg(druh)
                 .arg(datum)
                 .arg(adresar)
                 .arg(adresar2, clenenie, popis, prijem, vydaj));
    }

    static QStringList panels(TfrmEDennik& list)
    {
        // Called before reading, so the labels hold the totals the list keeps for its current
        // query.
        list.ShowPendingTotals();
        QStringList t;
        for (int i = 0; i < 5; ++i) {
            auto* l = list.sbStatus->findChild<QLabel*>(u"pnlStatus%1"_s.arg(i));
            t << (l ? l->text() : u"<none>"_s);
        }
        return t;
    }

    // A new entry's form (type 1, partner 1, the category) run modally
    // through act; how it closed.
    int runNewEntry(int clenenie, const std::function<void(TfrmEDennikPridaj&)>& act)
    {
        // Built on the stack and cleared to an empty form; Tag emAdd selects adding, while other
        // tests set emEdit with a RecordId instead.
        TfrmEDennikPridaj f(db.db());
        f.ClearAll();
        f.Tag = framework::emAdd;
        // Registered before ExecModal so it is in place when the modal form runs; it fills type 1,
        // partner 1 and the given category, so act only deals with amounts.
        expectModal([&](QDialog&) {
            f.eDBDruhDokladu->FindIt(1);
            f.eDBAdresar->FindIt(1);
            f.eDBClenenie->FindIt(clenenie);
            act(f);
        });
        // Returns how the form closed, which is mrOk after a save and mrCancel after btnNezapis in
        // the tests below.
        return framework::ExecModal(f);
    }

    QString row(int jedin)
    {
        // One entry as type|date|partner|intermediary|category|description|received|paid, with '-'
        // for a null in the last five; for example, an added entry of type 3 for partner 2 with
        // only 12.50 received gives "3|<today>|2|-|3|oprava strechy|12.50|-".
        return scalar(u"select druh_dokladu||'|'||datum||'|'||adresar||'|'||coalesce(adresar2,'-')||'|'||"
                      "coalesce(clenenie,'-')||'|'||coalesce(popis,'-')||'|'||coalesce(prijem,'-')||'|'||"
                      "coalesce(vydaj,'-') from dennik where jedin=%1"_s.arg(jedin))
            .toString();
    }
};

// The regional format of the status bar: Slovak here, separators and the euro.
class SlovakLocale {
public:
    // m_previous is initialised from the default locale before this body runs, so it captures the
    // locale in force before Slovak replaces it.
    SlovakLocale() { QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia)); }
    // Restores the locale on scope exit, so later tests see the locale they started with even
    // after a failed expectation.
    ~SlovakLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

// "%9.2n " + currency for an amount written with Slovak separators.
QString money(const QString& slovak)
{
    // Builds the expected panel amount: each space becomes the locale's group separator, a leading
    // '-' becomes its negative sign, the text is padded to nine characters, and a space and the
    // currency symbol follow. "0,00" gets five leading spaces, while "1 234 567,89" is twelve
    // characters long and rightJustified leaves it uncut.
    QString s = slovak;
    s.replace(u' ', QLocale().groupSeparator());
    if (s.startsWith(u'-'))
        s.replace(0, 1, QLocale().negativeSign());
    return s.rightJustified(9, u' ') + u' ' + QLocale().currencySymbol();
}

// Each case empties the journal, fills it and opens a new list; the panels must read count,
// received, paid and balance, with an empty fifth panel.
TEST_F(Financie, TheStatusBarTotalsTheWholeListExactlyInTheRegionalFormat)
{
    SlovakLocale slovak;
    struct Case {
        const char* name;
        std::function<void()> fill;
        QString count, prijem, vydaj, zostatok;
    } cases[] = {
        {"empty", [] {}, u"0"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s},
        {"received, nothing, empty amounts",
         [&] {
             entry(1, u"100.00"_s, kNull);
             entry(2, u"0"_s, u"40.50"_s);
             entry(3, kNull, u"10.00"_s);
         },
         u"3"_s, u"100,00"_s, u"50,50"_s, u"49,50"_s},
        {"a hundred receipts of 0.10",
         [&] {
             // Summing a hundred 0.10 must give exactly 10,00, which a binary floating-point sum
             // would miss.
             for (int i = 1; i <= 100; ++i)
                 entry(i, u"0.10"_s, kNull);
         },
         u"100"_s, u"10,00"_s, u"0,00"_s, u"10,00"_s},
        {"thousands and a negative balance",
         [&] {
             // 1234567.89 - 2000000.00 = -765432.11 exercises group separators in seven-digit
             // figures and the negative sign of the balance.
             entry(1, u"1234567.89"_s, kNull);
             entry(2, kNull, u"2000000.00"_s);
         },
         u"2"_s, u"1 234 567,89"_s, u"2 000 000,00"_s, u"-765 432,11"_s},
    };
    for (const Case& c : cases) {
        // The cases share one database, so rows of the previous case are removed first.
        exec(u"delete from dennik"_s);
        c.fill();
        // A new list per case, so its totals come from its own opening query.
        auto list = openList<TfrmEDennik>();
        EXPECT_TRUE(list->sbStatus->isVisible());
        EXPECT_EQ(panels(*list), (QStringList{u"Počet záznamov: "_s + c.count, u"Príjmy: "_s + money(c.prijem),
                                             u"Výdaje: "_s + money(c.vydaj), u"Zostatok: "_s + money(c.zostatok), QString()}))
            << c.name;
    }
}

// An amount wider than most shows whole in the fitted list, with its
// thousands separators, never cut to its last digits.
TEST_F(Financie, TheWidestAmountShowsWholeInTheFittedList)
{
    // Ten ordinary amounts and one with nine integer digits, so fitting the column must account
    // for the widest row.
    for (int i = 1; i <= 10; ++i)
        entry(i, u"12.50"_s, kNull);
    entry(11, u"999999999.99"_s, kNull);
    auto list = openList<TfrmEDennik>();
    // Makes entry 11 current so that recNo() below is its row.
    ASSERT_TRUE(list->Locate(11));
    const int column = 5;
    // Asserting that column 5 is PRIJEM means a reordered grid fails here instead of comparing
    // another column.
    ASSERT_EQ(list->gr1->Column(column)->FieldName, u"PRIJEM"_s);
    const QString shown = list->gr1->model()->index(list->ibList->recNo(), column).data().toString();
    EXPECT_EQ(shown, QLocale().toString(999999999.99, 'f', 2));
    // The column must hold the shown text plus at least 8 pixels.
    EXPECT_GE(list->gr1->Column(column)->Width, QFontMetrics(list->gr1->font()).horizontalAdvance(shown) + 8);
}

// Partner 1 owns entries 1 and 3, so the count is 2 and received totals 100.00 + 5.00 = 105;
// afterwards only entry 2 is marked and viewed.
TEST_F(Financie, TotalsFollowTheFilterAndTheMarkedOnlyView)
{
    entry(1, u"100.00"_s, kNull, 1);
    entry(2, kNull, u"30.00"_s, 2);
    entry(3, u"5.00"_s, kNull, 1);
    auto list = openList<TfrmEDennik>();
    list->eDBAdresar->FindIt(1);
    list->Refresh();
    EXPECT_EQ(panels(*list).value(0), u"Počet záznamov: 2"_s);
    EXPECT_TRUE(panels(*list).value(1).contains(u"105"_s));

    list->btnFilterZrusClick(false);
    ASSERT_TRUE(list->Locate(2));
    list->gr1->setFocus();
    // Space on the focused row 2 and then slash leave that row alone in the list, as the keys
    // check confirms.
    key(Qt::Key_Space);
    key(Qt::Key_Slash);
    EXPECT_EQ(keys(*list), QList<qint64>{2});
    EXPECT_EQ(panels(*list).value(0), u"Počet záznamov: 1"_s);
    EXPECT_TRUE(panels(*list).value(2).contains(u"30"_s));
}

// The totals come from one aggregate under the list's conditions while the
// rows are fetched a screen at a time: under every filter they must equal the
// totals of the rows the list shows.
TEST_F(Financie, TotalsEqualTheListsRowsUnderEveryFilterWithoutFetchingThem)
{
    // The panels and TotalsOf are compared as formatted text, so the locale is fixed for both.
    SlovakLocale slovak;
    // 240 entries over 24 days, three types, partners and categories, amounts
    // of either kind and empty ones, descriptions in two kinds.
    exec(u"execute block as declare i int = 1; begin while (i <= 240) do begin "
         "insert into dennik (jedin, druh_dokladu, datum, adresar, clenenie, popis, prijem, vydaj) values "
         "(:i, mod(:i, 3) + 1, dateadd(mod(:i, 24) day to date '2024-03-01'), mod(:i, 3) + 1, "
         "iif(mod(:i, 4) = 0, null, mod(:i, 3) + 1), iif(mod(:i, 5) = 0, 'nájom', 'tržba'), "
         "iif(mod(:i, 2) = 0, :i + 0.15, null), iif(mod(:i, 7) = 0, null, :i * 0.1)); i = i + 1; end end"_s);
    auto list = openList<TfrmEDennik>();
    // The opened list must not have fetched all 240 rows, or totals computed from fetched rows
    // would pass unnoticed.
    ASSERT_LT(list->ibList->fetchedCount(), 240);

    // Counts follow from the block: type 2 is i mod 3 = 1, giving 80; dates are March 1 plus i mod
    // 24 days, so from March 13 keeps offsets 12 to 23 (120 rows) and up to March 6 keeps 0 to 5
    // (60 rows); category 1 needs i mod 3 = 0 and i mod 4 ≠ 0, giving 80 - 20 = 60; "nájo" matches
    // multiples of 5, giving 48.
    struct Case {
        const char* name;
        std::function<void()> set;
        int count;
    } cases[] = {
        {"none", [] {}, 240},
        {"document type", [&] { list->eDBDruhDokladu->FindIt(2); }, 80},
        {"from date", [&] { list->eDBDatum->setDate(QDate(2024, 3, 13)); }, 120},
        {"to date", [&] { list->eDBDatum2->setDate(QDate(2024, 3, 6)); }, 60},
        {"dates reversed", [&] {
             // The later date is put first; taken in order the range is March 3 to 6, offsets 2 to
             // 5, which is 4 of every 24 days, giving 40.
             list->eDBDatum->setDate(QDate(2024, 3, 6));
             list->eDBDatum2->setDate(QDate(2024, 3, 3));
         }, 40},
        {"partner", [&] { list->eDBAdresar->FindIt(3); }, 80},
        {"category", [&] { list->eDBClenenie->FindIt(1); }, 60},
        {"description containing", [&] { list->eDBPopis->setText(u"nájo"_s); }, 48},
        {"partner and from date", [&] {
             // Partner 1 is i mod 3 = 0, and the offsets 12 to 23 divisible by 3 are 12, 15, 18
             // and 21: 4 of every 24 days, giving 40.
             list->eDBAdresar->FindIt(1);
             list->eDBDatum->setDate(QDate(2024, 3, 13));
         }, 40},
        {"nothing matches", [&] { list->eDBPopis->setText(u"xyz"_s); }, 0},
        {"marked only", [&] {
             // Marks keys 7, 8, 120 and 239 one at a time by locating each, then limits the list
             // to marked rows.
             for (qint64 jedin : {7, 8, 120, 239}) {
                 ASSERT_TRUE(list->Locate(jedin));
                 list->gr1->CheckRow();
             }
             list->btnOznacene->setChecked(true);
         }, 4},
        {"marked only under a filter", [&] {
             for (qint64 jedin : {7, 8, 120, 239}) {
                 ASSERT_TRUE(list->Locate(jedin));
                 list->gr1->CheckRow();
             }
             list->btnOznacene->setChecked(true);
             // Type 3 is i mod 3 = 2, and of the marks only 8 and 239 satisfy it, giving 2.
             list->eDBDruhDokladu->FindIt(3);
         }, 2},
    };
    for (const Case& c : cases) {
        // Every case starts with no filter, no marked-only view and no marks, refreshed, so no
        // setting leaks from the previous case.
        list->btnFilterZrusClick(false);
        list->btnOznacene->setChecked(false);
        list->gr1->UnCheckAll();
        list->Refresh();
        c.set();
        // Refreshed again so the list and its totals run under the case's settings.
        list->Refresh();
        // The panels are read before fetchAll, so they must come from the aggregate and not from
        // the rows fetched so far.
        const QStringList shown = panels(*list);
        EXPECT_EQ(shown.value(0), u"Počet záznamov: %1"_s.arg(c.count)) << c.name;
        list->ibList->fetchAll();
        // Once every row is fetched, TotalsOf computes the same panels from the rows themselves;
        // the count and every sum must agree exactly.
        EXPECT_EQ(shown, TfrmEDennik::TotalsOf(*list->ibList)) << c.name;
    }
}

TEST_F(Financie, FiltersByTypeDatesPartnerNotIntermediaryCategoryAndDescription)
{
    // Three entries that differ in type, date, partner, intermediary, category and description, so
    // each case selects its own subset.
    entry(1, u"1"_s, kNull, 1, 1, u"1"_s, u"2024-03-01"_s, u"tržba pokladňa"_s);
    entry(2, u"1"_s, kNull, 2, 3, u"3"_s, u"2024-03-10"_s, u"faktúra za služby"_s, u"1"_s);
    entry(3, kNull, u"1"_s, 3, 2, u"2"_s, u"2024-03-20"_s, u"nájomné marec"_s);
    auto list = openList<TfrmEDennik>();
    ASSERT_EQ(keys(*list).size(), 3);
    struct Case {
        const char* name;
        std::function<void()> set;
        QList<qint64> expected;
    } cases[] = {
        {"document type", [&] { list->eDBDruhDokladu->FindIt(3); }, {2}},
        {"from date", [&] { list->eDBDatum->setDate(QDate(2024, 3, 10)); }, {2, 3}},
        {"to date", [&] { list->eDBDatum2->setDate(QDate(2024, 3, 10)); }, {1, 2}},
        {"dates reversed", [&] {
             // Given as March 20 back to March 2, the range must still select the entries of March
             // 10 and 20.
             list->eDBDatum->setDate(QDate(2024, 3, 20));
             list->eDBDatum2->setDate(QDate(2024, 3, 2));
         }, {2, 3}},
        // Adamec is the intermediary of entry 2, its partner only of entry 1.
        {"partner", [&] { list->eDBAdresar->FindIt(1); }, {1}},
        {"category", [&] { list->eDBClenenie->FindIt(2); }, {3}},
        {"description containing", [&] { list->eDBPopis->setText(u"za služby"_s); }, {2}},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so the filters never combine.
        list->btnFilterZrusClick(false);
        c.set();
        list->Refresh();
        QList<qint64> got = keys(*list);
        // Sorted because only membership is checked, not the list's order.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // The reversed dates were put in order in the fields too.
    list->btnFilterZrusClick(false);
    list->eDBDatum->setDate(QDate(2024, 3, 20));
    list->eDBDatum2->setDate(QDate(2024, 3, 2));
    list->Refresh();
    // After Refresh the from field shows the earlier date, so the fields show the range as it was
    // applied.
    EXPECT_EQ(list->eDBDatum->Date().toDate(), QDate(2024, 3, 2));
    // X clears every filter.
    list->gr1->setFocus();
    // X on the focused grid clears every filter, including both dates.
    key(Qt::Key_X);
    EXPECT_EQ(keys(*list).size(), 3);
    EXPECT_TRUE(list->eDBDatum->Date().isNull());
}

// Types a whole entry from the keyboard, checks where each Tab leads, saves with F12, and then
// checks the stored row and the type the next forms start with.
TEST_F(Financie, AnEntryTypedWithTheKeyboardFollowsTheAmountRuleAndRemembersItsType)
{
    auto list = openList<TfrmEDennik>();
    expect<TfrmEDennikPridaj>([&](TfrmEDennikPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie záznamu"_s);
        // The form opens on the document type, which is empty because no type has been used yet.
        EXPECT_EQ(focused(), f.eDBDruhDokladu);
        EXPECT_TRUE(f.eDBDruhDokladu->currentText().isEmpty()) << "nothing remembered yet";
        EXPECT_EQ(f.eDBDatum->Date().toDate(), QDate::currentDate());
        type(u"Faktúra - FA"_s);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        // Two Tabs lead from the type to the partner; the typed text selects partner 2, as the
        // stored row shows.
        type(u"Baláž Eva, Žilina"_s);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), f.eDBClenenie);
        type(u"Rôzne"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), f.eDBPopis);
        // Category 3 has no description, so nothing is filled in.
        EXPECT_TRUE(f.eDBPopis->text().isEmpty()) << "the category has no description";
        type(u"oprava strechy"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), f.eDBPrijem);
        EXPECT_FALSE(f.eDBPrijem->isHidden());
        EXPECT_FALSE(f.eDBVydaj->isHidden());
        // Category 3 has no kind, so the typed received amount alone decides which field is
        // offered.
        type(u"25"_s);
        EXPECT_TRUE(f.eDBVydaj->isHidden()) << "a received amount without a kind hides the paid one";
        key(Qt::Key_V);  // clears to 0
        EXPECT_FALSE(f.eDBVydaj->isHidden()) << "0 offers both again";
        // With the Slovak decimal comma, 12,5 is stored as 12.50.
        type(u"12,5"_s);
        key(Qt::Key_F12);
    });
    // P on the list opens the add form that the callback above drives.
    key(Qt::Key_P);
    // No message may have been shown; the joined texts explain a failure.
    EXPECT_TRUE(presenter.empty()) << texts().join(u'\n').toStdString();
    // Key 101 is the first after the generator was set to 100; the row holds type 3, partner 2 and
    // only the received amount.
    EXPECT_EQ(row(101), u"3|%1|2|-|3|oprava strechy|12.50|-"_s.arg(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(list->CurrentKey().toLongLong(), 101);
    // The list shows the type's abbreviation, not its key.
    EXPECT_EQ(field(*list, u"DRUH_DOKLADU"_s), u"FA"_s);

    // The next entry starts with the type used last, and so does the next run.
    for (int run = 0; run < 2; ++run) {
        expect<TfrmEDennikPridaj>([](TfrmEDennikPridaj& f) {
            EXPECT_EQ(f.eDBDruhDokladu->GetSKeyValue().toInt(), 3);
            // Escape closes without saving, so the remembered type comes only from the earlier
            // save.
            key(Qt::Key_Escape);
        });
        if (run == 1)
            list = openList<TfrmEDennik>();
        list->gr1->setFocus();
        key(Qt::Key_P);
    }
}

// Each case types 40 into the field opposite the category's kind before choosing the category, so
// the kind must override what typing decided.
TEST_F(Financie, TheCategorysKindOffersOneAmountAndAHiddenAmountIsStoredAsNothing)
{
    struct Case {
        const char* category;
        const char* typedFirst;   // into the amount offered before the category is chosen
        bool prijemShown, vydajShown;
        QString popisTyped;       // before the category
        QString stored;           // popis|prijem|vydaj
    } cases[] = {
        {"Tržby", "Výdaj", true, false, {}, u"Tržba za tovar|100.00|-"_s},
        {"Nájom", "Príjem", false, true, {}, u"Nájomné|-|100.00"_s},
        {"Nájom", "Príjem", false, true, u"vlastný"_s, u"vlastný|-|100.00"_s},
    };
    // Keys advance from 101, one per case, because each case saves exactly one entry.
    int id = 100;
    for (const Case& c : cases) {
        ++id;
        TfrmEDennikPridaj f(db.db());
        f.ClearAll();
        f.Tag = framework::emAdd;
        expectModal([&](QDialog&) {
            f.eDBDruhDokladu->FindIt(1);
            f.eDBAdresar->FindIt(1);
            if (!c.popisTyped.isEmpty())
                f.eDBPopis->setText(c.popisTyped);
            // 40 typed into one amount first: with no category it hides the other.
            TIBCurrencyEdit* first = QLatin1String(c.typedFirst) == QLatin1String("Výdaj") ? f.eDBVydaj : f.eDBPrijem;
            first->setFocus();
            type(u"40"_s);
            // With no category chosen yet, typing 40 into one field hides the other.
            EXPECT_TRUE((first == f.eDBVydaj ? f.eDBPrijem : f.eDBVydaj)->isHidden()) << c.category;
            f.eDBClenenie->setFocus();
            type(QString::fromUtf8(c.category));
            key(Qt::Key_Tab);
            // After the category is chosen by name and Tab, the visible fields follow its kind and
            // no longer the typed amount.
            EXPECT_EQ(f.eDBPrijem->isHidden(), !c.prijemShown) << c.category;
            EXPECT_EQ(f.eDBVydaj->isHidden(), !c.vydajShown) << c.category;
            TIBCurrencyEdit* shown = c.prijemShown ? f.eDBPrijem : f.eDBVydaj;
            shown->setFocus();
            // Selecting all first makes the typed 100 replace whatever text the field holds.
            shown->selectAll();
            type(u"100"_s);
            key(Qt::Key_F12);
        });
        EXPECT_EQ(framework::ExecModal(f), mrOk) << c.category;
        // The field hidden by the kind is stored as null ('-'), and a description typed beforehand
        // is kept instead of the category's own.
        EXPECT_EQ(scalar(u"select popis||'|'||coalesce(prijem,'-')||'|'||coalesce(vydaj,'-') from dennik where jedin=%1"_s
                             .arg(id))
                      .toString(),
                  c.stored)
            << c.category;
    }
}

TEST_F(Financie, CopyingMakesASecondEntryWithANewKeyAndLeavesTheSourceAlone)
{
    // The source entry has intermediary 3 and, below, a note, so the copy is checked for both.
    entry(1, u"100.00"_s, kNull, 2, 3, u"1"_s, u"2024-03-05"_s, u"tržba"_s, u"3"_s);
    exec(u"update dennik set poznamka='pokladňa 1' where jedin=1"_s);
    // row() leaves out the note, which is compared separately.
    const QString source = row(1);
    auto list = openList<TfrmEDennik>();
    EXPECT_TRUE(list->btnKopia->isVisible());
    expect<TfrmEDennikPridaj>([](TfrmEDennikPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Kópia záznamu"_s);
        EXPECT_EQ(f.eDBAdresar2->GetSKeyValue().toInt(), 3);
        EXPECT_TRUE(f.eDBVydaj->isHidden()) << "the copied category's kind holds";
        key(Qt::Key_F12);
    });
    // K copies the current entry; the form must carry the copy caption and the source's
    // intermediary, and category 1's kind keeps the paid amount hidden.
    key(Qt::Key_K);
    EXPECT_EQ(row(1), source);
    // The source is unchanged, and the copy under key 101 matches it field for field.
    EXPECT_EQ(row(101), source);
    EXPECT_EQ(scalar(u"select poznamka from dennik where jedin=101"_s).toString(), u"pokladňa 1"_s);
    EXPECT_EQ(keys(*list).size(), 2);

    // F5 too; a workstation that may not add is refused.
    PristupovePrava[DENNIK_INSERT] = false;
    // With DENNIK_INSERT off, F5 shows the refusal text and the list keeps its two entries.
    key(Qt::Key_F5);
    EXPECT_EQ(presenter.last().text, u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s);
    EXPECT_EQ(keys(*list).size(), 2);
}

TEST_F(Financie, ViewingWithoutTheRightShowsTheEntryReadOnlyUnderItsCaption)
{
    entry(1, kNull, u"40.50"_s, 1, 2, u"2"_s);
    // Without DENNIK_UPDATE, O opens the entry for viewing only.
    PristupovePrava[DENNIK_UPDATE] = false;
    auto list = openList<TfrmEDennik>();
    expect<TfrmEDennikPridaj>([](TfrmEDennikPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Zobrazenie záznamu"_s);
        // The category's pick button is hidden, and the received field is hidden by category 2's
        // kind.
        EXPECT_TRUE(f.btnDBClenenie->isHidden());
        EXPECT_TRUE(f.eDBPrijem->isHidden());
        EXPECT_EQ(f.eDBVydaj->Value(), 40.5);
        f.eDBPopis->setText(u"zmenené"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    // A description typed into the viewing form and confirmed with F12 is not written.
    EXPECT_EQ(scalar(u"select popis from dennik"_s).toString(), u"popis"_s);
}

// Each refused value keeps the form open with the focus on the received amount, shows the expected
// message, and leaves the journal empty.
TEST_F(Financie, RefusedAmountsWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(TfrmEDennikPridaj&)> act;
        long code;          // the message number shown on saving; 0: a text message
        QString message;    // the start of a text message
    } cases[] = {
        // Put there past the typing guard, which refuses a typed minus at once.
        {"negative", [](TfrmEDennikPridaj& f) { f.eDBPrijem->setValue(-5); }, 1036, {}},
        {"over the column's range", [](TfrmEDennikPridaj&) { type(u"1000000000"_s); }, 0,
         u"Zadaná hodnota je väčšia ako povolená."_s},
    };
    for (const Case& c : cases) {
        // Cleared per case, so codes() and last() hold only this case's messages.
        presenter.clear();
        // Category 3 has no kind, so both amount fields are offered.
        const int closed = runNewEntry(3, [&](TfrmEDennikPridaj& f) {
            f.eDBPrijem->setFocus();
            c.act(f);
            key(Qt::Key_F12);
            // F12 must not close the form; btnNezapis then closes it, giving mrCancel.
            EXPECT_TRUE(f.isVisible()) << c.name;
            EXPECT_EQ(focused(), f.eDBPrijem) << c.name;
            f.btnNezapis->click();
        });
        EXPECT_EQ(closed, mrCancel);
        ASSERT_FALSE(presenter.empty()) << c.name;
        if (c.code)
            EXPECT_EQ(codes(), QList<long>{c.code}) << c.name;
        else
            EXPECT_TRUE(presenter.last().text.startsWith(c.message)) << presenter.last().text.toStdString();
        EXPECT_EQ(scalar(u"select count(*) from dennik"_s).toInt(), 0) << c.name;
    }
}

// A minus typed into either amount is refused as it is typed, with the
// message; the junk around it never reaches the stored amount.
TEST_F(Financie, AMinusTypedIntoAnAmountIsRefusedAtOnce)
{
    // Category 1 offers the received amount and category 2 the paid one, so each pass types into a
    // different field.
    for (const bool prijem : {true, false}) {
        presenter.clear();
        const int closed = runNewEntry(prijem ? 1 : 2, [&](TfrmEDennikPridaj& f) {
            TIBCurrencyEdit* amount = prijem ? f.eDBPrijem : f.eDBVydaj;
            ASSERT_TRUE(amount->isVisible());
            amount->setFocus();
            // The letters, the minus and the trailing x are dropped, a single 1036 is shown for
            // the minus, and "12,5" remains.
            type(u"abc-12,5x"_s);
            EXPECT_EQ(codes(), QList<long>{1036}) << prijem;
            EXPECT_EQ(amount->text(), u"12,5"_s);
            key(Qt::Key_F12);
        });
        EXPECT_EQ(closed, mrOk);
    }
    // Both entries in key order, joined by a space: the first holds 12.50 received, the second
    // 12.50 paid.
    EXPECT_EQ(scalar(u"select list(coalesce(cast(prijem as varchar(20)), '-') || '/' || "
                     "coalesce(cast(vydaj as varchar(20)), '-'), ' ') from (select prijem, vydaj from dennik order by jedin)"_s)
                  .toString(),
              u"12.50/- -/12.50"_s);
}

// An amount typed for one kind of movement and then a category of the other
// kind: the amount moves to the column offered, and the user is told; an
// entry without any amount is refused.
TEST_F(Financie, AnAmountTheCategoryNoLongerOffersMovesWithAWordAndNoAmountIsRefused)
{
    struct Case {
        const char* name;
        int mode;
        const char* typedInto;  // the amount typed before the category: Príjem or Výdaj, or none
        int category;           // chosen afterwards (by its list)
        long message;           // shown on the change, or on saving; 0: none
        QString stored;         // prijem|vydaj; empty: nothing saved
    } cases[] = {
        {"paid, then an income category", framework::emAdd, "Výdaj", 1, 1063, u"40.00|-"_s},
        {"received, then an expense category", framework::emAdd, "Príjem", 2, 1063, u"-|40.00"_s},
        {"a correction of a received amount", framework::emEdit, nullptr, 2, 1063, u"-|25.00"_s},
        {"no amount at all", framework::emAdd, nullptr, 3, 1065, {}},
        {"no amount in an income category", framework::emAdd, nullptr, 1, 1065, {}},
    };
    for (const Case& c : cases) {
        // Every case starts from entry 1 alone, holding 25.00 received, with no earlier messages.
        SCOPED_TRACE(c.name);
        exec(u"delete from dennik"_s);
        entry(1, u"25.00"_s, kNull);
        presenter.clear();
        TfrmEDennikPridaj f(db.db());
        f.ClearAll();
        f.Tag = c.mode;
        // RecordId 1 opens entry 1 with its 25.00 for the edit case; adds use 0.
        f.RecordId = c.mode == framework::emEdit ? 1 : 0;
        // An empty stored string marks a case whose save must be refused.
        const bool saved = !c.stored.isEmpty();
        expectModal([&](QDialog&) {
            f.eDBDruhDokladu->FindIt(1);
            f.eDBAdresar->FindIt(1);
            // Only the add cases type 40 into an amount; the edit case keeps the stored 25.00.
            if (c.typedInto) {
                TIBCurrencyEdit* first = QLatin1String(c.typedInto) == QLatin1String("Výdaj") ? f.eDBVydaj : f.eDBPrijem;
                first->setFocus();
                type(u"40"_s);
            }
            f.eDBPopis->setFocus();
            // The category comes from its list opened by btnDBClenenie: the callback locates the
            // key and confirms it with Return.
            expect<TfrmCDennikClenenie>([&](TfrmCDennikClenenie& list) {
                ASSERT_TRUE(list.Locate(c.category));
                list.gr1->setFocus();
                key(Qt::Key_Return);
            });
            f.btnDBClenenie->click();
            // For 1063 the message appears when the category is chosen, before saving, and names
            // the amount concerned: 40,00 typed or 25,00 stored.
            if (c.message == 1063) {
                ASSERT_EQ(codes(), QList<long>{1063}) << "told at once";
                EXPECT_TRUE(presenter.last().text.contains(c.typedInto ? u"40,00"_s : u"25,00"_s))
                    << presenter.last().text.toStdString();
            }
            // F12 closes the form only when a save is expected; a refused save shows the case's
            // message and leaves the focus on one of the amount fields.
            key(Qt::Key_F12);
            EXPECT_EQ(f.isVisible(), !saved);
            if (!saved) {
                EXPECT_EQ(codes(), QList<long>{c.message});
                EXPECT_TRUE(focused() == f.eDBPrijem || focused() == f.eDBVydaj);
                f.btnNezapis->click();
            }
        });
        framework::ExecModal(f);
        // The newest row is the new entry after a successful add and entry 1 otherwise; the
        // correction stores -|25.00 on entry 1 itself.
        const QString last = scalar(u"select first 1 coalesce(prijem,'-')||'|'||coalesce(vydaj,'-') from dennik "
                                    "order by jedin desc"_s)
                                 .toString();
        EXPECT_EQ(last, saved ? c.stored : u"25.00|-"_s);
        // A successful add leaves 2 rows, while an edit or a refused add leaves 1.
        EXPECT_EQ(scalar(u"select count(*) from dennik"_s).toInt(), c.mode == framework::emAdd && saved ? 2 : 1);
    }
}

TEST_F(Financie, LettersAndAPastedThousandsSeparatorNeverReachTheAmount)
{
    TfrmEDennikPridaj f(db.db());
    f.ClearAll();
    // The form is shown non-modally here and closed at the end.
    activate(&f);
    // The required document type would speak up as the focus leaves it empty.
    f.eDBDruhDokladu->FindIt(1);
    f.eDBPrijem->setFocus();
    // Only the digits and the comma of "1a2x,5b" reach the field, which then reads 12.5.
    type(u"1a2x,5b"_s);
    EXPECT_EQ(f.eDBPrijem->Value(), 12.5) << f.eDBPrijem->text().toStdString();
    // A pasted amount with group separators is not read as a smaller number: it is refused whole.
    for (const QString& pasted : {u"1 234,50"_s, u"1.234,50"_s, u"1,234.50"_s}) {
        // Selected first, so an accepted paste would replace the whole text.
        f.eDBPrijem->selectAll();
        QApplication::clipboard()->setText(pasted);
        key(Qt::Key_V, Qt::ControlModifier);
        // Each pasted text with group separators is refused, and the field keeps 12.5.
        EXPECT_EQ(f.eDBPrijem->Value(), 12.5) << pasted.toStdString();
    }
    // A plain amount pastes.
    f.eDBPrijem->selectAll();
    // Without separators, 1234,50 pastes and reads 1234.5.
    QApplication::clipboard()->setText(u"1234,50"_s);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.eDBPrijem->Value(), 1234.5);
    f.close();
}

TEST_F(Financie, TheCategorysDescriptionFillsOnlyAnEmptyDescriptionAndThePickMovesOn)
{
    TfrmEDennikPridaj f(db.db());
    f.ClearAll();
    f.Tag = framework::emAdd;
    activate(&f);
    f.eDBDruhDokladu->FindIt(1);
    // With the focus on the category, Ctrl+Return opens the category list; the callback checks its
    // Tag is 1, locates category 2 and picks it with Return.
    f.eDBClenenie->setFocus();
    expect<TfrmCDennikClenenie>([](TfrmCDennikClenenie& list) {
        EXPECT_EQ(list.Tag, 1);
        list.gr1->setFocus();
        ASSERT_TRUE(list.Locate(2));
        key(Qt::Key_Return);
    });
    key(Qt::Key_Return, Qt::ControlModifier);
    // The pick fills the category, moves the focus to the description, fills "Nájomné" because the
    // description was empty, and hides the received amount because of kind -1.
    EXPECT_EQ(f.eDBClenenie->currentText(), u"Nájom"_s);
    EXPECT_EQ(focused(), f.eDBPopis);
    EXPECT_EQ(f.eDBPopis->text(), u"Nájomné"_s);
    EXPECT_TRUE(f.eDBPrijem->isHidden());

    // The document type by its list too.
    f.eDBDruhDokladu->setFocus();
    // The document type is picked the same way, through its own list.
    expect<TfrmCDruhyDokladov>([](TfrmCDruhyDokladov& list) {
        ASSERT_TRUE(list.Locate(2));
        key(Qt::Key_Return);
    });
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(f.eDBDruhDokladu->GetSKeyValue().toInt(), 2);
    f.close();
}

TEST_F(Financie, AMissingTypePartnerOrCategoryKeepsTheFormOpen)
{
    auto list = openList<TfrmEDennik>();
    expect<TfrmEDennikPridaj>([this](TfrmEDennikPridaj& f) {
        // Only the type is given: each F12 shows 1001 and moves the focus to the first missing
        // field in turn, first the partner, then the cleared type, then the category.
        type(u"Faktúra - FA"_s);
        key(Qt::Key_F12);
        EXPECT_EQ(focused(), f.eDBAdresar);
        f.eDBAdresar->FindIt(1);
        f.eDBDruhDokladu->Clear();
        key(Qt::Key_F12);
        EXPECT_EQ(focused(), f.eDBDruhDokladu);
        f.eDBDruhDokladu->FindIt(1);
        key(Qt::Key_F12);
        EXPECT_EQ(focused(), f.eDBClenenie);
        EXPECT_EQ(codes(), (QList<long>{1001, 1001, 1001}));
        f.btnNezapis->click();
    });
    key(Qt::Key_P);
    // After btnNezapis nothing is stored.
    EXPECT_EQ(scalar(u"select count(*) from dennik"_s).toInt(), 0);
}

TEST_F(Financie, AnEntryHeldByAnotherWorkstationIsNotDeletedAndIsOnceLetGo)
{
    entry(1, u"10.00"_s, kNull);
    // The other connection holds an uncommitted update of entry 1.
    other().hold(u"update dennik set popis='inde' where jedin=1"_s);

    auto list = openList<TfrmEDennik>();
    // The delete question is answered Yes in advance.
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    // The delete fails with the database's error number shown, and the entry stays in the list.
    EXPECT_EQ(codes(), QList<long>{335544345});
    EXPECT_EQ(keys(*list), QList<qint64>{1});

    // Once letGo releases the held row, the same delete succeeds and the count panel drops to 0.
    other().letGo();
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    EXPECT_TRUE(keys(*list).isEmpty());
    EXPECT_EQ(panels(*list).value(0), u"Počet záznamov: 0"_s);
}

// --- document types ---

TEST_F(Financie, DocumentTypesTakeAnUpperCaseAbbreviationAndRefuseDuplicatesInOneSeries)
{
    auto list = openList<TfrmCDruhyDokladov>();
    EXPECT_EQ(list->windowTitle(), u"Číselník druhov dokladov"_s);
    expect<TfrmCDruhyDokladovPridaj>([](TfrmCDruhyDokladovPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie druhu dokladu"_s);
        // "pp" is typed in lower case and saved as PP, as the final select shows.
        type(u"pp"_s);
        key(Qt::Key_Tab);
        type(u"Pokladničný doklad"_s);
        // F11 saves, and a second add form follows from the single P below, as the second callback
        // shows.
        key(Qt::Key_F11);
    });
    expect<TfrmCDruhyDokladovPridaj>([this](TfrmCDruhyDokladovPridaj& f) {
        type(u"pp"_s);
        key(Qt::Key_Tab);
        // PP again is refused as the focus leaves the abbreviation, and the focus stays there.
        EXPECT_EQ(codes(), QList<long>{1004}) << "the abbreviation of the first one";
        EXPECT_EQ(focused(), f.eDBSkratka);
        f.eDBSkratka->selectAll();
        type(u"PK"_s);
        key(Qt::Key_Tab);
        type(u"faktúra"_s);
        key(Qt::Key_F12);
        // "faktúra" equals type 3's name except for case and is refused on F12 with a second 1004.
        EXPECT_EQ(codes(), (QList<long>{1004, 1004})) << "a name differing only in case";
        f.eDBNazov->selectAll();
        type(u"Pokladnica"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    // Only the two added types, those above 100, in key order.
    EXPECT_EQ(scalar(u"select list(skratka||'='||nazov, ';') from (select * from druhy_dokladov where jedin>100 order by jedin)"_s)
                  .toString(),
              u"PP=Pokladničný doklad;PK=Pokladnica"_s);

    // Its own abbreviation and name are no duplicates of itself.
    ASSERT_TRUE(list->Locate(101));
    // Saving 101 unchanged must add no message: codes() still holds only the two earlier 1004.
    expect<TfrmCDruhyDokladovPridaj>([](TfrmCDruhyDokladovPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Oprava druhu dokladu"_s);
        key(Qt::Key_Tab);
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    EXPECT_EQ(codes(), (QList<long>{1004, 1004}));
}

TEST_F(Financie, AUsedDocumentTypeIsNotDeletedAloneNorAmongMarkedOnes)
{
    // Entry 1 uses type 2.
    entry(1, u"1"_s, kNull, 1, 2);
    auto list = openList<TfrmCDruhyDokladov>();
    ASSERT_TRUE(list->Locate(2));
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    // Deleting type 2 is refused with 2008, shown as a warning whose text ends with the reason.
    EXPECT_EQ(codes(), QList<long>{2008});
    EXPECT_TRUE(presenter.last().text.endsWith(u"Nie je možné vymazať druh dokladu, ktorý je už použitý vo financiách."_s))
        << presenter.last().text.toStdString();
    EXPECT_EQ(presenter.last().type, mtWarning);

    // CheckVisible marks all three types; the delete shows the same single 2008 and removes none,
    // not even the unused 1 and 3.
    list->gr1->CheckVisible();
    presenter.clear();
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    EXPECT_EQ(codes(), QList<long>{2008});
    EXPECT_EQ(scalar(u"select count(*) from druhy_dokladov"_s).toInt(), 3);

    // After unmarking, the unused type 3 deletes on its own.
    list->gr1->UnCheckAll();
    ASSERT_TRUE(list->Locate(3));
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 2}));
}

TEST_F(Financie, ADocumentTypeHeldByAnotherWorkstationKeepsTheTypedNameUntilItIsLetGo)
{
    // The other connection holds an uncommitted rename of type 3.
    other().hold(u"update druhy_dokladov set nazov='Faktúra došlá' where jedin=3"_s);

    auto list = openList<TfrmCDruhyDokladov>();
    ASSERT_TRUE(list->Locate(3));
    expect<TfrmCDruhyDokladovPridaj>([&](TfrmCDruhyDokladovPridaj& f) {
        // Tab moves past the abbreviation to the name.
        key(Qt::Key_Tab);
        f.eDBNazov->selectAll();
        type(u"Faktúra vydaná"_s);
        key(Qt::Key_F12);
        // The conflict keeps the form open with the typed name intact.
        EXPECT_EQ(codes(), QList<long>{335544345});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.eDBNazov->text(), u"Faktúra vydaná"_s);
        // After letGo the second F12 saves the typed name.
        other().letGo();
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    EXPECT_EQ(scalar(u"select nazov from druhy_dokladov where jedin=3"_s).toString(), u"Faktúra vydaná"_s);
}

// Entries keep their document type's abbreviation for the list's sort: a
// rename rewrites them, so an entry another workstation holds stops the
// rename with the conflict, the typed text kept, until it is let go.
TEST_F(Financie, ADocumentTypeRenameWaitsForAnEntryAnotherWorkstationHolds)
{
    // Entry 901 of type 3 has no amounts; the other connection holds an update of it.
    exec(u"insert into dennik (jedin, druh_dokladu, datum) values (901, 3, '2026-01-05')"_s);
    other().hold(u"update dennik set popis='drží iná stanica' where jedin=901"_s);

    auto list = openList<TfrmCDruhyDokladov>();
    ASSERT_TRUE(list->Locate(3));
    expect<TfrmCDruhyDokladovPridaj>([&](TfrmCDruhyDokladovPridaj& f) {
        f.eDBSkratka->selectAll();
        type(u"FV"_s);
        key(Qt::Key_F12);
        EXPECT_EQ(codes(), QList<long>{335544345});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.eDBSkratka->text(), u"FV"_s);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor of the save outlived it";
        // commitHeld commits the other connection's update; the retried save then rewrites 901's
        // abbreviation, and both changes remain.
        other().commitHeld();
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    EXPECT_EQ(scalar(u"select skratka from druhy_dokladov where jedin=3"_s).toString(), u"FV"_s);
    EXPECT_EQ(scalar(u"select druh_dokladu_skratka || '|' || popis from dennik where jedin=901"_s).toString(),
              u"FV|drží iná stanica"_s);
}

// Over 1400 marks the marked-only filter is refused with one warning (the
// query, its totals and the state kept for the next refresh read it once).
TEST_F(Financie, MarkedOnlyOverTheLimitWarnsOnce)
{
    // 1401 entries, one more than the 1400 the warning names.
    exec(u"execute block as declare i int = 1; begin while (i <= 1401) do begin "
         "insert into dennik (jedin, druh_dokladu, datum) values (:i, 1, '2024-03-01'); i = i + 1; end end"_s);
    auto list = openList<TfrmEDennik>();
    // CheckVisible marks all 1401 rows.
    list->gr1->CheckVisible();
    ASSERT_EQ(list->gr1->GetCheckedCount(), 1401);
    presenter.clear();
    list->btnOznacene->setChecked(true);
    // Turning on the marked-only view over the limit is refused, every row stays, and exactly one
    // message may appear.
    list->Refresh();
    EXPECT_EQ(panels(*list).value(0), u"Počet záznamov: 1401"_s) << "every row shows";
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"Nie je možné označiť viac ako 1400 záznamov!"_s));
}

// --- breakdown ---

TEST_F(Financie, ACategoryIsAddedWithItsKindAndDescriptionAndItsNameIsUnique)
{
    auto list = openList<TfrmCDennikClenenie>();
    EXPECT_EQ(list->windowTitle(), u"Číselník členenia financií"_s);
    ASSERT_TRUE(list->Locate(1));
    // Category 1's kind 1 is shown as "príjmy".
    EXPECT_EQ(field(*list, u"DRUH_POHYBU"_s), u"príjmy"_s);
    expect<TfrmCDennikCleneniePridaj>([this](TfrmCDennikCleneniePridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie členenia financií"_s);
        // A new category shows no warning.
        EXPECT_TRUE(f.lblPozor->isHidden());
        type(u"nájom"_s);
        key(Qt::Key_Tab);
        // "nájom" differs from "Nájom" only in case and is refused with 1004 on Tab.
        EXPECT_EQ(codes(), QList<long>{1004});
        f.eNazov->selectAll();
        type(u"Energie"_s);
        key(Qt::Key_Tab);
        // Typing "výdaje" into the kind selects kind -1, as the stored row shows.
        type(u"výdaje"_s);
        key(Qt::Key_Tab);
        // The description may repeat a name, its own included.
        type(u"Energie"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select nazov||'|'||druh_pohybu||'|'||popis from dennik_clenenie where jedin=101"_s).toString(),
              u"Energie|-1|Energie"_s);
}

TEST_F(Financie, TheWarningShowsOnceAnEntryUsesTheCategoryAndDeletingItLeavesEntriesWithout)
{
    auto list = openList<TfrmCDennikClenenie>();
    ASSERT_TRUE(list->Locate(2));
    // Category 2 is opened for correction twice, before and after an entry uses it; lblPozor shows
    // only the second time, and Escape closes the form each time.
    for (bool used : {false, true}) {
        if (used)
            entry(1, kNull, u"300.00"_s, 1, 2, u"2"_s);
        expect<TfrmCDennikCleneniePridaj>([used](TfrmCDennikCleneniePridaj& f) {
            EXPECT_EQ(f.windowTitle(), u"Oprava členenia financií"_s);
            EXPECT_EQ(f.lblPozor->isHidden(), !used);
            EXPECT_EQ(f.eDruhPohybu->currentText(), u"výdaje"_s);
            key(Qt::Key_Escape);
        });
        key(Qt::Key_O);
    }
    // Deleting a used category answered Yes shows no numbered message; the question names the
    // category and its 1 entry.
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    EXPECT_TRUE(codes().isEmpty());
    EXPECT_TRUE(presenter.last().text.contains(u"„Nájom“ používa 1 záznamov"_s)) << presenter.last().text.toStdString();
    // The category is deleted although used.
    EXPECT_EQ(scalar(u"select count(*) from dennik_clenenie where jedin=2"_s).toInt(), 0);

    auto journal = openList<TfrmEDennik>();
    EXPECT_EQ(keys(*journal), QList<qint64>{1});
    // The entry stays in the journal with an empty category.
    EXPECT_TRUE(field(*journal, u"CLENENIE"_s).isEmpty());
    journal->eDBClenenie->FindIt(2);
    // FindIt(2) on the filter finds nothing, leaving its key null.
    EXPECT_TRUE(journal->eDBClenenie->GetSKeyValue().isNull()) << "the filter no longer offers it";
}

// Deleting categories asks with the number of entries that lose theirs (No
// the default); an unused one gets the usual question.
TEST_F(Financie, DeletingCategoriesInUseAsksWithTheNumberOfEntriesThatLoseThem)
{
    // Category 2 is used by entries 1 and 2, category 1 by entry 3, and category 3 by none.
    entry(1, kNull, u"300.00"_s, 1, 2, u"2"_s);
    entry(2, kNull, u"100.00"_s, 1, 2, u"2"_s);
    entry(3, u"50.00"_s, kNull, 1, 1, u"1"_s);
    struct Case {
        QList<int> marked;  // none: the current row, the first key
        QString question;   // its start
        int defaultResult;
    } cases[] = {
        {{3}, u"Naozaj vymazať označený záznam?"_s, mrYes},
        {{2}, u"Členenie „Nájom“ používa 2 záznamov vo financiách"_s, mrNo},
        {{1, 2}, u"Členenie „Tržby, Nájom“ používa 3 záznamov vo financiách"_s, mrNo},
    };
    auto list = openList<TfrmCDennikClenenie>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        presenter.clear();
        list->gr1->UnCheckAll();
        // One key deletes the current row; with more keys each is marked, giving 1 + 2 = 3 entries
        // for categories 1 and 2.
        ASSERT_TRUE(list->Locate(c.marked.first()));
        if (c.marked.size() > 1) {
            for (int k : c.marked) {
                ASSERT_TRUE(list->Locate(k));
                list->gr1->CheckRow();
            }
        }
        // Every question is answered No.
        presenter.answer(mrNo);
        list->gr1->setFocus();
        key(Qt::Key_Delete);
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_TRUE(presenter.last().text.startsWith(c.question)) << presenter.last().text.toStdString();
        // The default answer is mrYes for an unused category and mrNo for a used one.
        EXPECT_EQ(presenter.last().defaultResult, c.defaultResult);
        EXPECT_EQ(scalar(u"select count(*) from dennik_clenenie"_s).toInt(), 3) << "No deletes nothing";
    }
}

TEST_F(Financie, WithoutTheRightToCorrectACategoryOkChangesNothing)
{
    PristupovePrava[DENNIK_CLENENIE_UPDATE] = false;
    auto list = openList<TfrmCDennikClenenie>();
    ASSERT_TRUE(list->Locate(1));
    expect<TfrmCDennikCleneniePridaj>([](TfrmCDennikCleneniePridaj& f) {
        // Without the right, the name is read-only and the cancel button hidden, and F12 after
        // typing writes nothing.
        EXPECT_TRUE(f.eNazov->ReadOnly());
        EXPECT_TRUE(f.btnNezapis->isHidden());
        f.eNazov->setText(u"Iné"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    EXPECT_EQ(scalar(u"select nazov from dennik_clenenie where jedin=1"_s).toString(), u"Tržby"_s);
}

// The cash book: the balance brought forward, the balance after each entry in
// date order and the period's totals, exact to the cent.
class Pokladna : public Financie {
protected:
    Pokladna()
    {
        // Keys out of date order, amounts that binary floating point cannot hold.
        entry(1, u"1000.10"_s, kNull, 1, 1, u"3"_s, u"2024-01-15"_s);
        entry(2, kNull, u"250.05"_s, 1, 2, u"3"_s, u"2024-01-31"_s);
        entry(3, u"0.01"_s, kNull, 1, 1, u"3"_s, u"2024-01-31"_s);
        entry(10, kNull, u"1000.00"_s, 2, 2, u"3"_s, u"2024-02-15"_s);
        entry(11, u"100.00"_s, kNull, 1, 1, u"3"_s, u"2024-02-01"_s);
        entry(12, kNull, u"40.50"_s, 3, 2, u"3"_s, u"2024-02-01"_s);
        entry(13, u"0.10"_s, kNull, 1, 1, u"3"_s, u"2024-02-29"_s);
        // Entry 14 has 0 paid beside its 0.10 received; the expected figures count the zero as
        // nothing.
        entry(14, u"0.10"_s, u"0"_s, 1, 1, u"3"_s, u"2024-02-29"_s);
        entry(15, u"0.10"_s, kNull, 1, 1, u"3"_s, u"2024-02-29"_s);
        entry(20, u"5.00"_s, kNull, 1, 1, u"3"_s, u"2024-03-01"_s);
    }

    // "11 850.06": each entry's key and the balance after it, in the book's order.
    QStringList book(const modules::journal::CashBookPeriod& period)
    {
        QStringList rows;
        // Each read runs in its own transaction, committed after the rows are read.
        fb::Transaction t(db.db());
        t.start();
        fb::Query q(db.db(), t);
        // CashBookQuery builds the SQL and named parameters from the period, and they are bound
        // one by one.
        const framework::ListQuery query = modules::journal::CashBookQuery(period);
        q.sql = query.lines;
        for (const auto& [name, value] : query.params)
            q.setParam(name, value);
        for (q.execute(); !q.eof(); q.next())
            rows << q.field(u"JEDIN"_s).asString() + u" "_s + q.field(u"ZOSTATOK"_s).asString();
        q.close();
        t.commit();
        return rows;
    }
    modules::journal::CashBookTotals totals(const modules::journal::CashBookPeriod& period)
    {
        fb::Transaction t(db.db());
        t.start();
        fb::Query q(db.db(), t);
        // The period's totals are read through the same connection, in a transaction of their own.
        const auto result = modules::journal::ReadCashBookTotals(q, period);
        t.commit();
        return result;
    }
};

TEST_F(Pokladna, TheBookCarriesTheBalanceAcrossThePeriodsBoundaryToTheCent)
{
    struct Case {
        QDate od, po;
        QStringList rows;
        qint64 prevod, prijmy, vydaje;
    };
    // February brings forward 1000.10 - 250.05 + 0.01 = 750.06 (75006 cents); received is 100.00 +
    // 3 × 0.10 = 100.30, and paid is 1000.00 + 40.50 = 1040.50. In date order, then key order,
    // entries 11 and 12 on Feb 1 give 850.06 and 809.56, entry 10 gives -190.44, and entries 13 to
    // 15 add 0.10 each.
    const Case cases[] = {
        {QDate(2024, 2, 1), QDate(2024, 2, 29),
         {u"11 850.06"_s, u"12 809.56"_s, u"10 -190.44"_s, u"13 -190.34"_s, u"14 -190.24"_s, u"15 -190.14"_s},
         75006, 10030, 104050},
        // No start: nothing is brought forward.
        {QDate(), QDate(2024, 1, 31), {u"1 1000.10"_s, u"2 750.05"_s, u"3 750.06"_s}, 0, 100011, 25005},
        // No end: everything from the start on.
        {QDate(2024, 3, 1), QDate(), {u"20 -185.14"_s}, -19014, 500, 0},
        // A period without entries still knows its balance.
        {QDate(2024, 4, 1), QDate(2024, 4, 30), {}, -18514, 0, 0},
    };
    // March brings forward 750.06 + 100.30 - 1040.50 = -190.14, and April brings forward -190.14 +
    // 5.00 = -185.14, with no entry of its own.
    for (const Case& c : cases) {
        const modules::journal::CashBookPeriod period{c.od, c.po};
        SCOPED_TRACE(c.od.toString(Qt::ISODate).toStdString() + " .. " + c.po.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(book(period), c.rows);
        const auto t = totals(period);
        EXPECT_EQ(t.prevod, c.prevod);
        EXPECT_EQ(t.prijmy, c.prijmy);
        EXPECT_EQ(t.vydaje, c.vydaje);
        // The totals' entry count equals the number of book rows.
        EXPECT_EQ(t.pocet, c.rows.size());
        if (!c.rows.isEmpty()) {  // the closing balance is the last entry's
            // "-190.14" × 100 is rounded with qRound64 to -19014 because the double product need
            // not be exact.
            EXPECT_EQ(t.zostatok(), qRound64(c.rows.last().section(u' ', 1).toDouble() * 100));
        }
    }
}

TEST_F(Pokladna, TPrintsTheBookOfTheFilteredPeriodWithItsTotals)
{
    // Sets the firm name setting, which the PDF below must contain.
    exec(u"execute procedure nastavenia_zapis('FIRMA_NAZOV','Vovezaduva s.r.o.',0)"_s);
    auto list = openList<TfrmEDennik>();
    EXPECT_TRUE(list->btnTlac->isVisible());
    // The filter's dates the wrong way round: the book takes them in order.
    list->eDBDatum->setDate(QDate(2024, 2, 29));
    list->eDBDatum2->setDate(QDate(2024, 2, 1));
    const QString pdf = tempPath(u"pokladna.pdf"_s);
    QList<QPair<QString, QVariant>> variables;
    // Registered before T is pressed; it checks the report's title and keeps its variables.
    expectPrintToPdf(pdf, [&](TfrmTlac& tlac) {
        EXPECT_EQ(tlac.frReport1.title, u"Pokladničná kniha"_s);
        variables = tlac.frReport1.variables;
    });
    list->gr1->setFocus();
    key(Qt::Key_T);
    // Turns the variable pairs into a map by name, with a later pair overwriting an earlier one.
    const QMap<QString, QString> v = [&] {
        QMap<QString, QString> m;
        for (const auto& [name, value] : variables)
            m[name] = value.toString();
        return m;
    }();
    // OD and DO hold the filter's dates in order, although they were entered reversed.
    EXPECT_EQ(v.value(u"OD"_s), u"01.02.2024"_s);
    EXPECT_EQ(v.value(u"DO"_s), u"29.02.2024"_s);
    EXPECT_EQ(v.value(u"PREVOD"_s), u"750,06"_s);
    EXPECT_EQ(v.value(u"PRIJMY"_s), u"100,30"_s);
    // Compared with the current locale's formatting of 1040.50, because that figure takes a
    // thousands separator.
    EXPECT_EQ(v.value(u"VYDAJE"_s), QLocale().toString(1040.50, 'f', 2));
    EXPECT_EQ(v.value(u"KONECNY_ZOSTATOK"_s), u"-190,14"_s);
    EXPECT_EQ(v.value(u"POCET"_s), u"6"_s);

    const QString text = pdfText(pdf);
    for (const QString& s : {u"Vovezaduva s.r.o."_s, u"Pokladničná kniha"_s, u"od 01.02.2024 do 29.02.2024"_s,
                             u"750,06"_s, u"850,06"_s, u"-190,44"_s, u"Konečný zostatok"_s, u"-190,14"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // March's 5.00 entry must not appear in February's book.
    EXPECT_FALSE(text.contains(u"5,00"_s)) << "March is not in February's book";

    // Saved as CSV the rows keep their running balance.
    const QString csv = tempPath(u"pokladna.csv"_s);
    expectPrintTo(csv, report::ExportFormat::Csv);
    // T again, now with the CSV export expected; the file is read as UTF-8, and the running
    // balances and closing line must be in it.
    key(Qt::Key_T);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString rows = QString::fromUtf8(file.readAll());
    for (const QString& s : {u"850,06"_s, u"-190,44"_s, u"-190,14"_s, u"Konečný zostatok"_s})
        EXPECT_TRUE(rows.contains(s)) << s.toStdString() << "\n" << rows.toStdString();
}

} // namespace


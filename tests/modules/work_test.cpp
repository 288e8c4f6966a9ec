// Work performed: the exact total of the entry form, the text cut for the
// list, the stored total, the filters by the sign of the total, the summary
// per customer, copying, a second workstation and the print by customer.
#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "framework/forms/list_totals.h"
#include "framework/report/print_window.h"
#include "modules/work/entry_form.h"
#include "modules/work/list_window.h"
#include "modules/work/summary_window.h"
#include "platform/fb/database.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "tests/modules/module_fixture.h"

#include <QLabel>
#include <QStatusBar>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using modulestest::focused;
using modulestest::key;
using modulestest::type;

namespace {

// Fixture for the work list: its constructor seeds three contacts, and the tests treat them as
// customers 1, 2 and 3 in this order (Baláž Eva is 2).
class Vykony : public modulestest::ModuleFixture {
protected:
    Vykony() { contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s, u"Čech Dušan"_s}); }

    // A work entry; amounts as SQL literals, cena null for "the product".
    void work(int jedin, int adresar, const QString& datum, const QString& rozsah, const QString& cenaMj,
              const QString& cena = {}, const QString& popis = u"práca"_s)
    {
        // The .arg calls fill %1 to %3 one by one and %4 to %7 in one call, so the amounts go in
        // unquoted as SQL numeric literals with a dot. With no cena, the text "rozsah*cenaMj" is
        // spliced in and the database computes the product; for example, work(1, 1, d, "2", "10")
        // stores 20. The popis text fills both popis and poznamka.
        exec(u"insert into vykony (jedin, datum, adresar, rozsah, cena_mj, cena, popis, poznamka) "
             "values (%1, '%2', %3, %4, %5, %6, '%7', '%7')"_s.arg(jedin)
                 .arg(datum)
                 .arg(adresar)
                 .arg(rozsah, cenaMj, cena.isEmpty() ? rozsah + u"*"_s + cenaMj : cena, popis));
        // Runs after every insert, whatever keys were given explicitly, so keys the program draws
        // later come above 1000; the copy test tells its new rows from the seeded ones by
        // jedin>1000.
        exec(u"set generator vykony_id to 1000"_s);
    }

    // Returns the texts of the status bar's labels in child order; the tests read index 0 as the
    // row count and index 1 as the sum.
    static QStringList panels(framework::ListWindow& w)
    {
        // Brings the pending totals onto the labels before they are read, since the tests read
        // them right after a Refresh or a filter change.
        w.ShowPendingTotals();
        QStringList t;
        // Direct children only, so labels nested inside other status bar widgets are not picked
        // up.
        for (QLabel* l : w.sbStatus->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            t << l->text();
        return t;
    }

    // Reads the display text of the grid model, that is, the value as formatted on screen (for
    // example "25,00" with a decimal comma).
    static QString cell(framework::ListWindow& w, int row, int column)
    {
        return w.gr1->model()->index(row, column).data().toString();
    }
};

// Both inputs and the result are in hundredths. The product is in ten-thousandths and is rounded
// half away from zero to cents; for example, 133 × 133 = 17689 gives 1.7689 and then 177 cents.
TEST(VykonyTotal, IsTheProductRoundedToTheCentInDecimal)
{
    struct Case {
        qint64 quantity, price, total;
    } cases[] = {
        {250, 1200, 3000},      // 2.5 × 12.00
        {250, 1000, 2500},
        {133, 133, 177},        // 1.7689
        {50, 1, 1},             // 0.005 rounds away from zero
        {-250, 1200, -3000},
        {-50, 1, -1},
        {0, 99999, 0},
    };
    // On a failure, the streamed operands name the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(modules::work::TotalCents(c.quantity, c.price), c.total) << c.quantity << " x " << c.price;
    // 100 000 000.00 × 100 000 000.00: the product passes 64 bits before the rounding.
    EXPECT_EQ(modules::work::TotalCents(10000000000, 10000000000), qint64(1000000000000000000));
    // The widest the edits take: no amount at all rather than a wrapped one.
    EXPECT_EQ(modules::work::TotalCents(9999999999999, 9999999999999), std::nullopt);
}

// The expect handler is registered first; the form it drives opens only at the key press that
// follows it.
TEST_F(Vykony, TheTotalIsQuantityTimesUnitPriceAtEveryChangeAndIsStoredExactly)
{
    auto list = openList<TfrmEVykony>();
    expect<TfrmEVykonyPridaj>([&](TfrmEVykonyPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie výkonu"_s);
        // The add form starts with the focus on the date, and the date is today.
        EXPECT_EQ(focused(), f.eDBDatum);
        EXPECT_EQ(f.eDBDatum->Date().toDate(), QDate::currentDate());
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), f.eDBAdresar);
        // Typing "Bal" into the lookup and leaving it picks Baláž Eva, customer 2.
        type(u"Bal"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(f.eDBAdresar->GetSKeyValue().toInt(), 2);
        EXPECT_EQ(focused(), f.eDBRozsah);
        // The edits take the decimal comma.
        type(u"2,5"_s);
        key(Qt::Key_Tab);
        // Tab skips the total field, so the total can only come from the computation.
        EXPECT_EQ(focused(), f.eDBCenaMJ) << "the total is skipped";
        type(u"12"_s);
        // 2,5 × 12 = 30,00 is shown while the unit price is still being typed.
        EXPECT_EQ(f.eDBCena->text(), u"30,00"_s);
        // The two backspaces remove "12", and typing "10" then gives 2,5 × 10 = 25,00.
        key(Qt::Key_Backspace);
        key(Qt::Key_Backspace);
        type(u"10"_s);
        EXPECT_EQ(f.eDBCena->text(), u"25,00"_s) << "at once, before leaving the field";
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), f.eDBPoznamka);
        type(u"inštalácia"_s);
        // F12 saves the form.
        key(Qt::Key_F12);
    });
    // P on the list opens the add form, and the handler registered above then runs.
    key(Qt::Key_P);
    // The amounts are stored with a dot and two decimals, and the description is the text typed
    // into the note.
    EXPECT_EQ(scalar(u"select rozsah||'|'||cena_mj||'|'||cena||'|'||adresar||'|'||popis from vykony"_s).toString(),
              u"2.50|10.00|25.00|2|inštalácia"_s);
    // Column 1 holds the contact's plain name; the summary, by contrast, shows "name, town".
    EXPECT_EQ(cell(*list, 0, 1), u"Baláž Eva"_s) << "the name, not the composed display name";
    EXPECT_EQ(cell(*list, 0, 4), u"25,00"_s);
}

// An amount of work is never negative: a minus typed into it is refused at
// once. The unit price takes one (a discount given back).
TEST_F(Vykony, AMinusIsRefusedInTheQuantityAndTakenInTheUnitPrice)
{
    auto list = openList<TfrmEVykony>();
    expect<TfrmEVykonyPridaj>([&](TfrmEVykonyPridaj& f) {
        f.eDBAdresar->FindIt(2);
        f.eDBRozsah->setFocus();
        // The whole string leaves exactly one recorded message, code 1036, and only 2,5 remains in
        // the field (the row is stored as 2.50).
        type(u"abc-2,5x"_s);
        EXPECT_EQ(codes(), QList<long>{1036});
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), f.eDBCenaMJ);
        // In the unit price the minus stays.
        type(u"-12"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    // 2.50 × -12.00 = -30.00, so a negative total is stored as is.
    EXPECT_EQ(scalar(u"select rozsah||'|'||cena_mj||'|'||cena from vykony"_s).toString(), u"2.50|-12.00|-30.00"_s);
    // Saving adds no message beyond the one raised while typing.
    EXPECT_EQ(codes(), QList<long>{1036});
}

TEST_F(Vykony, AHundredEntriesOfTenCentsTotalExactlyTenInTheStatusBar)
{
    // 1 + i % 3 spreads the 100 entries of 0.10 over customers 1 to 3; together they make 10.00,
    // or 1000 cents.
    for (int i = 1; i <= 100; ++i)
        work(i, 1 + i % 3, u"2024-01-10"_s, u"1"_s, u"0.1"_s);
    work(101, 1, u"2024-01-11"_s, u"1"_s, u"1234567.89"_s);
    auto list = openList<TfrmEVykony>();
    EXPECT_EQ(panels(*list).value(0), u"Počet záznamov: 101"_s);
    // 1234567.89 is 123456789 cents; adding the 1000 cents gives 123457789, shown as 1234577,89.
    EXPECT_EQ(panels(*list).value(1), u"Spolu: "_s + framework::MoneyPanelText(123456789 + 1000));
    // The integer part must carry the locale's group separators.
    EXPECT_TRUE(panels(*list).value(1).contains(QLocale().toString(1234577) + u",89"_s)) << "separators";
}

// The totals are one aggregate under the list's conditions, the rows fetched
// a screen at a time: under every filter they equal the rows' own.
TEST_F(Vykony, TotalsEqualTheListsRowsUnderEveryFilterWithoutFetchingThem)
{
    // 180 entries over 30 days, three customers, positive, negative and zero totals.
    exec(u"execute block as declare i int = 1; begin while (i <= 180) do begin "
         "insert into vykony (jedin, datum, adresar, rozsah, cena_mj, cena, popis) values "
         "(:i, dateadd(mod(:i, 30) day to date '2024-01-01'), mod(:i, 3) + 1, 1, 0, "
         "iif(mod(:i, 4) = 0, 0, iif(mod(:i, 4) = 1, -:i - 0.01, :i + 0.1)), 'práca'); i = i + 1; end end"_s);
    // Given the seeded formula, the counts are: zero totals when i mod 4 = 0 (45), negative when
    // it is 1 (45), and positive otherwise (90). The date offset is i mod 30 days from 1 January,
    // and the customer is i mod 3 + 1.
    auto list = openList<TfrmEVykony>();
    // Fewer than 180 rows are fetched on opening, so totals that match all 180 cannot come from
    // the fetched rows.
    ASSERT_LT(list->ibList->fetchedCount(), 180);
    // Each count follows from the seed. From 21 January leaves offsets 20 to 29, 10 × 6 = 60.
    // Income leaves 90 and expenses 45. Customer 2 (i mod 3 = 1) leaves 60, and with expenses as
    // well (i mod 12 = 1) 15. Four rows are marked.
    struct Case {
        const char* name;
        std::function<void()> set;
        int count;
    } cases[] = {
        {"none", [] {}, 180},
        {"from date", [&] { list->eDBDatum->setDate(QDate(2024, 1, 21)); }, 60},
        {"income", [&] { list->eDruhPohybu->FindIt(1); }, 90},
        {"expenses", [&] { list->eDruhPohybu->FindIt(-1); }, 45},
        {"customer", [&] { list->eDBAdresar->FindIt(2); }, 60},
        {"customer and expenses", [&] {
             list->eDBAdresar->FindIt(2);
             list->eDruhPohybu->FindIt(-1);
         }, 15},
        {"marked only", [&] {
             // An ASSERT inside the lambda returns only from the lambda, so a row not found stops
             // the marking while the case still goes on to be checked.
             for (qint64 jedin : {1, 2, 4, 150}) {
                 ASSERT_TRUE(list->Locate(jedin));
                 list->gr1->CheckRow();
             }
             // This limits the list to the checked rows.
             list->btnOznacene->setChecked(true);
         }, 4},
    };
    for (const Case& c : cases) {
        // Filters, marks and the marked-only switch are reset and refreshed before each case, so
        // each case starts from the whole list.
        list->btnFilterZrusClick(false);
        list->btnOznacene->setChecked(false);
        list->gr1->UnCheckAll();
        list->Refresh();
        // The case's condition is applied on top of the reset state, then the list is refreshed
        // again.
        c.set();
        list->Refresh();
        // The panels are read before fetchAll, so what is compared is what the list showed without
        // having fetched its rows.
        const QStringList shown = panels(*list);
        // Then every row is fetched, and the count and the SumCents of the CENA column are taken
        // from the rows themselves.
        list->ibList->fetchAll();
        EXPECT_EQ(list->ibList->fetchedCount(), c.count) << c.name;
        EXPECT_EQ(shown, (QStringList{u"Počet záznamov: %1"_s.arg(c.count),
                                      u"Spolu: "_s + framework::MoneyPanelText(framework::SumCents(*list->ibList, u"CENA"_s))}))
            << c.name;
    }
}

TEST_F(Vykony, AHundredCharacterTextStoresSeventyFiveAsDescriptionAndAllAsNote)
{
    QString text;
    // "Údržba i " is 9 characters; leftJustified pads it with one dot to 10, and ten of them make
    // 100.
    for (int i = 0; i < 10; ++i)
        text += u"Údržba %1 "_s.arg(i).leftJustified(10, u'.');
    ASSERT_EQ(text.size(), 100);
    // One entry is seeded, and O opens its correction.
    work(1, 1, u"2024-02-01"_s, u"1"_s, u"5"_s);
    auto list = openList<TfrmEVykony>();
    expect<TfrmEVykonyPridaj>([&](TfrmEVykonyPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Oprava výkonu"_s);
        f.eDBPoznamka->setFocus();
        // Selecting all first means the typed text replaces the seeded note instead of being added
        // to it.
        f.eDBPoznamka->selectAll();
        type(text);
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    // The description keeps the first 75 characters and the note keeps all 100.
    EXPECT_EQ(scalar(u"select popis from vykony"_s).toString(), text.left(75));
    EXPECT_EQ(scalar(u"select poznamka from vykony"_s).toString(), text);
    // List column 5 shows the shortened description.
    EXPECT_EQ(cell(*list, 0, 5), text.left(75));

    // This handler belongs to the F4 press below, a second correction, and Escape leaves the form
    // without saving.
    expect<TfrmEVykonyPridaj>([&](TfrmEVykonyPridaj& f) {
        EXPECT_EQ(f.eDBPoznamka->toPlainText(), text) << "correcting shows all of it";
        key(Qt::Key_Escape);
    });
    key(Qt::Key_F4);
}

TEST_F(Vykony, AStoredTotalShowsAsStoredUntilQuantityOrUnitPriceChanges)
{
    // The stored total 99.99 is not the product 2 × 10 = 20.00.
    work(1, 1, u"2024-02-01"_s, u"2"_s, u"10"_s, u"99.99"_s);
    auto list = openList<TfrmEVykony>();
    // First saved untouched, then with the unit price changed from 10 to 100.
    struct Pass {
        bool change;
        QString shown;
        QString stored;
    } passes[] = {{false, u"99,99"_s, u"99.99"_s}, {true, u"200,00"_s, u"200.00"_s}};
    for (const Pass& p : passes) {
        expect<TfrmEVykonyPridaj>([&](TfrmEVykonyPridaj& f) {
            EXPECT_EQ(f.eDBCena->text(), u"99,99"_s);
            EXPECT_EQ(f.eDBRozsah->text(), u"2,00"_s);
            // Passing through the two fields is no change.
            f.eDBRozsah->setFocus();
            key(Qt::Key_Tab);
            ASSERT_EQ(focused(), f.eDBCenaMJ);
            if (p.change) {
                // With the cursor after "10" in "10,00", typing 0 makes it "100,00".
                f.eDBCenaMJ->setCursorPosition(2);  // "10|,00"
                key(Qt::Key_0);
            }
            key(Qt::Key_Tab);
            EXPECT_EQ(f.eDBCena->text(), p.shown);
            key(Qt::Key_F12);
        });
        // The focus goes back to the grid so that O reaches the list and not the closed form.
        list->gr1->setFocus();
        key(Qt::Key_O);
        // The cast shows the stored decimal as text with a dot.
        EXPECT_EQ(scalar(u"select cast(cena as varchar(20)) from vykony"_s).toString(), p.stored) << p.change;
    }
}

TEST_F(Vykony, TheKindOfMovementFiltersByTheSignOfTheTotal)
{
    // The four totals are 100, -40, 0 and 2 × -0.01 = -0.02; the zero total belongs to neither
    // income nor expenses.
    work(1, 1, u"2024-03-01"_s, u"1"_s, u"100"_s);
    work(2, 1, u"2024-03-02"_s, u"1"_s, u"-40"_s);
    work(3, 2, u"2024-03-03"_s, u"0"_s, u"15"_s);
    work(4, 2, u"2024-03-04"_s, u"2"_s, u"-0.01"_s);
    auto list = openList<TfrmEVykony>();
    struct Case {
        int kind;  // 0: none
        QList<qint64> expected;
    } cases[] = {{0, {1, 2, 3, 4}}, {1, {1}}, {-1, {2, 4}}};
    for (const Case& c : cases) {
        // Each case starts from cleared filters, so the previous kind does not carry over.
        list->btnFilterZrusClick(false);
        if (c.kind)
            list->eDruhPohybu->FindIt(c.kind);
        list->Refresh();
        QList<qint64> got = keys(*list);
        // Sorted, because only the set of keys is checked and not the list's order.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << c.kind;
    }
    // The last case leaves kind -1 selected, and its text is "výdaje".
    EXPECT_EQ(list->eDruhPohybu->currentText(), u"výdaje"_s);

    // With the from-date and the customer as well; X clears all of them.
    list->eDBDatum->setDate(QDate(2024, 3, 2));
    list->eDBAdresar->FindIt(2);
    list->Refresh();
    EXPECT_EQ(keys(*list), QList<qint64>{4});
    list->gr1->setFocus();
    // X clears all three filters together, the kind included.
    key(Qt::Key_X);
    EXPECT_EQ(keys(*list).size(), 4);
    EXPECT_TRUE(list->eDruhPohybu->currentText().isEmpty());
}

TEST_F(Vykony, TheSummaryHasOneRowPerCustomerWithDatesAndSumsOfTheProducts)
{
    work(1, 1, u"2024-01-05"_s, u"1"_s, u"10"_s);
    work(2, 1, u"2024-03-20"_s, u"2.5"_s, u"12"_s);
    // Its stored total is not the product: the summary counts the product.
    work(3, 1, u"2024-02-11"_s, u"1"_s, u"0.5"_s, u"7"_s);
    work(4, 2, u"2024-02-01"_s, u"3"_s, u"100"_s);
    work(5, 2, u"2024-02-02"_s, u"1"_s, u"-50"_s);
    auto list = openList<TfrmEVykony>();
    // The list sums the stored totals: 10 + 30 + 7 + 300 - 50 = 297.00.
    EXPECT_EQ(panels(*list).value(1), u"Spolu: "_s + framework::MoneyPanelText(1000 + 3000 + 700 + 30000 - 5000));

    // Opened by S below. The summary sums the products instead: customer 1 gets 10 + 30 + 0.50 =
    // 40.50 and customer 2 gets 300 - 50 = 250.00, so 290.50 in all.
    expect<TfrmEVykonySumarne>([&](TfrmEVykonySumarne& s) {
        EXPECT_EQ(s.windowTitle(), u"Sumárne zobrazenie výkonov"_s);
        ASSERT_EQ(s.gr1->model()->rowCount(), 2);
        const QStringList row0{cell(s, 0, 0), cell(s, 0, 1), cell(s, 0, 2), cell(s, 0, 3)};
        // The dates are customer 1's earliest and latest, whatever order the entries were seeded
        // in, followed by the composed "name, town" and the sum with the currency.
        EXPECT_EQ(row0, (QStringList{u"05.01.2024"_s, u"20.03.2024"_s, u"Adamec Jozef, Žilina"_s, u"40,50 €"_s}));
        EXPECT_EQ(cell(s, 1, 3), u"250,00 €"_s);
        EXPECT_EQ(cell(s, 1, 0), u"01.02.2024"_s);
        EXPECT_EQ(panels(s).value(0), u"Počet záznamov: 2"_s);
        EXPECT_EQ(panels(s).value(1), u"Spolu: "_s + framework::MoneyPanelText(29050));
        EXPECT_TRUE(panels(s).value(1).endsWith(u"290,50 €"_s)) << "the regional currency, as the list";
        // Rows cannot be checked in the summary.
        EXPECT_FALSE(s.gr1->checkEnabled());

        // A toggles the direction; its own filter narrows it.
        s.gr1->setFocus();
        // After A, customer 2 comes first.
        key(Qt::Key_A);
        EXPECT_EQ(cell(s, 0, 2), u"Baláž Eva, Žilina"_s);
        // Its own kind filter at -1 leaves only customer 2's -50.
        s.eDruhPohybu->FindIt(-1);
        s.Refresh();
        ASSERT_EQ(s.gr1->model()->rowCount(), 1);
        EXPECT_EQ(cell(s, 0, 3), u"-50,00 €"_s);
        // Enter and the keys of the list do nothing here.
        s.gr1->setFocus();
        // None of these keys may open a form or record a message.
        for (int k : {Qt::Key_Return, Qt::Key_P, Qt::Key_O, Qt::Key_Delete, Qt::Key_T, Qt::Key_K})
            key(k);
        EXPECT_TRUE(presenter.empty());
        // X clears the summary's filter, and both rows come back.
        key(Qt::Key_X);
        EXPECT_EQ(s.gr1->model()->rowCount(), 2);
        key(Qt::Key_Escape);
    });
    key(Qt::Key_S);
}

// Two customers of one name in two towns: two rows of the summary, as two
// groups of the print.
TEST_F(Vykony, TheSummaryKeepsTwoCustomersOfOneNameApartAsThePrintDoes)
{
    // Contact 4 has the same name as contact 1 but lives in another town; the composed name is
    // what tells them apart.
    exec(u"insert into adresar (jedin, meno, mesto, nazov_uplny) values (4, 'Adamec Jozef', 'Martin', "
         "'Adamec Jozef, Martin')"_s);
    work(1, 1, u"2024-01-05"_s, u"1"_s, u"10"_s);
    work(2, 4, u"2024-01-06"_s, u"2"_s, u"20"_s);
    work(3, 4, u"2024-01-07"_s, u"1"_s, u"5"_s);
    auto list = openList<TfrmEVykony>();
    expect<TfrmEVykonySumarne>([&](TfrmEVykonySumarne& s) {
        ASSERT_EQ(s.gr1->model()->rowCount(), 2);
        // Customer 4 has 2 × 20 + 5 = 45.00 and customer 1 has 10.00, and the Martin row comes
        // first.
        EXPECT_EQ((QStringList{cell(s, 0, 2), cell(s, 0, 3), cell(s, 1, 2), cell(s, 1, 3)}),
                  (QStringList{u"Adamec Jozef, Martin"_s, u"45,00 €"_s, u"Adamec Jozef, Žilina"_s, u"10,00 €"_s}));
        s.reject();
    });
    key(Qt::Key_S);

    // Opened by T below. The prepared report's HTML is turned into plain text, and simplified
    // collapses whitespace so the group footers match as single lines.
    expect<TfrmTlac>([](TfrmTlac& tlac) {
        tlac.LoadReport();
        QString error;
        const auto prepared = tlac.frReport1.prepare(&error);
        ASSERT_TRUE(prepared) << error.toStdString();
        QTextDocument doc;
        doc.setHtml(prepared->html());
        const QString text = doc.toPlainText().simplified();
        // Each group footer names the composed customer and gives its row count in parentheses.
        EXPECT_TRUE(text.contains(u"Spolu za zákazníka Adamec Jozef, Martin (2)"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Spolu za zákazníka Adamec Jozef, Žilina (1)"_s)) << text.toStdString();
        tlac.accept();
    });
    key(Qt::Key_T);
}

// The sums are exact up to the widest entries the form takes; a sum past
// what the engine computes is told in the program's words.
TEST_F(Vykony, TheSummarySumsTheWidestEntriesAndReportsAnOverflowInItsOwnWords)
{
    // Three products of 999999999.99 × 1 sum to 2999999999.97, which must come out exact both in
    // the row and in the panel.
    for (int i = 1; i <= 3; ++i)
        work(i, 1, u"2024-01-0%1"_s.arg(i), u"999999999.99"_s, u"1"_s);
    auto list = openList<TfrmEVykony>();
    expect<TfrmEVykonySumarne>([&](TfrmEVykonySumarne& s) {
        const QString sum = QLocale().toString(2999999999.97, 'f', 2) + u" €"_s;
        EXPECT_EQ(cell(s, 0, 3), sum);
        EXPECT_TRUE(panels(s).value(1).endsWith(sum)) << panels(s).value(1).toStdString();
        s.reject();
    });
    key(Qt::Key_S);

    // Written behind the program: a product no total column holds.
    work(9, 2, u"2024-02-01"_s, u"10000000"_s, u"100000000"_s, u"0"_s);
    // Cleared so that codes() below holds only what the second summary raises.
    presenter.clear();
    expect<TfrmEVykonySumarne>([&](TfrmEVykonySumarne& s) {
        // Entry 9's product, 10000000 × 100000000, is stored as total 0, but the summary sums
        // products; the test wants exactly one message, code 1062, whose text does not speak of an
        // overflow.
        EXPECT_EQ(codes(), QList<long>{1062});
        EXPECT_FALSE(presenter.last().text.contains(u"overflow"_s, Qt::CaseInsensitive));
        s.reject();
    });
    key(Qt::Key_S);
}

// Quantity and unit price each fit their column, and so must their product;
// a discount is a negative unit price (the quantity takes no minus).
TEST_F(Vykony, EntriesAtTheLimitsAreStoredAndOneOverIsRefusedWithTheFormOpen)
{
    struct Case {
        const char* rozsah;
        const char* cenaMj;
        const char* stored;  // empty: refused
        long message;        // the refusal's number; 0: the field's bound
    } cases[] = {
        {"999999999,99", "1", "999999999.99", 0},
        {"99999,99", "10000", "999999900.00", 0},
        {"99999,99", "-10000", "-999999900.00", 0},
        {"1000000000", "1", "", 0},
        {"100000", "10000", "", 1061},
        {"100000", "-10000", "", 1061},
        {"10000000", "100000000", "", 1061},
    };
    // The limit as the locale formats it, 999999999,99 with the decimal comma; both kinds of
    // refusal quote it.
    const QString limit = QLocale().toString(999999999.99, 'f', 2);
    auto list = openList<TfrmEVykony>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rozsah + std::string(" x ") + c.cenaMj);
        exec(u"delete from vykony"_s);
        presenter.clear();
        // An empty expected total marks a refused case.
        const bool refused = !*c.stored;
        expect<TfrmEVykonyPridaj>([&](TfrmEVykonyPridaj& f) {
            f.eDBAdresar->FindIt(1);
            f.eDBRozsah->setFocus();
            f.eDBRozsah->selectAll();
            type(QString::fromLatin1(c.rozsah));
            key(Qt::Key_Tab);
            // When the quantity is refused, the focus stays in it, so the unit price is typed only
            // once Tab has moved on.
            if (focused() == f.eDBCenaMJ) {
                f.eDBCenaMJ->selectAll();
                type(QString::fromLatin1(c.cenaMj));
            }
            key(Qt::Key_F12);
            if (!refused)
                return;
            EXPECT_TRUE(f.isVisible()) << "the form stays open";
            ASSERT_FALSE(presenter.empty());
            // A refused product keeps the form open with the focus on the unit price, while a
            // quantity over its field's bound sends it back to the quantity.
            if (c.message) {
                EXPECT_EQ(codes(), QList<long>{c.message});
                EXPECT_TRUE(presenter.last().text.contains(limit)) << presenter.last().text.toStdString();
                EXPECT_EQ(focused(), f.eDBCenaMJ);
            } else {
                EXPECT_EQ(presenter.last().text, u"Zadaná hodnota je väčšia ako povolená. (Najviac %1)"_s.arg(limit));
                EXPECT_EQ(focused(), f.eDBRozsah);
            }
            // Closes the form without saving so that the P press returns and the next case can
            // run.
            f.btnNezapis->click();
        });
        key(Qt::Key_P);
        // With no rows, list() yields nothing, which matches the empty expected total of a refused
        // case.
        EXPECT_EQ(scalar(u"select list(cena) from vykony"_s).toString(), QString::fromLatin1(c.stored));
        if (!refused) {
            // A stored case may raise no message at all.
            EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
        }
    }
}

TEST_F(Vykony, SOpensTheSummaryWithAnEmptyFilterWhileTheListIsFiltered)
{
    work(1, 1, u"2024-01-05"_s, u"1"_s, u"10"_s);
    work(2, 2, u"2024-01-06"_s, u"1"_s, u"20"_s);
    auto list = openList<TfrmEVykony>();
    list->eDBAdresar->FindIt(1);
    list->eDBDatum->setDate(QDate(2024, 1, 6));
    list->Refresh();
    // Customer 1 from 6 January matches nothing, so the list is empty before S.
    ASSERT_TRUE(keys(*list).isEmpty());
    expect<TfrmEVykonySumarne>([&](TfrmEVykonySumarne& s) {
        EXPECT_TRUE(s.eDBAdresar->currentText().isEmpty());
        EXPECT_FALSE(s.eDBDatum->Date().isValid());
        // The summary ignores the list's filter and shows both customers.
        EXPECT_EQ(s.gr1->model()->rowCount(), 2);
        s.reject();
    });
    list->gr1->setFocus();
    key(Qt::Key_S);
    EXPECT_EQ(list->eDBAdresar->GetSKeyValue().toInt(), 1) << "the list keeps its filter";
}

TEST_F(Vykony, CopyWithKOrF5AddsNewEntriesFromTheCurrentRowOnward)
{
    work(1, 1, u"2024-01-05"_s, u"3"_s, u"7.5"_s, {}, u"prvá"_s);
    work(2, 2, u"2024-01-06"_s, u"1"_s, u"20"_s, {}, u"druhá"_s);
    auto list = openList<TfrmEVykony>();
    ASSERT_TRUE(list->Locate(1));
    // The copy of row 1 shows 3 × 7.5 = 22.50.
    expect<TfrmEVykonyPridaj>([](TfrmEVykonyPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Kópia výkonu"_s);
        EXPECT_EQ(f.eDBCena->text(), u"22,50"_s);
        // F11 saves this copy and opens the copy of the next row.
        key(Qt::Key_F11);
    });
    expect<TfrmEVykonyPridaj>([](TfrmEVykonyPridaj& f) {
        EXPECT_EQ(f.eDBPoznamka->toPlainText(), u"druhá"_s) << "next moves on to the next row";
        key(Qt::Key_F12);
    });
    key(Qt::Key_K);
    // The two copies, saved by F11 and F12, join the two seeded rows.
    EXPECT_EQ(scalar(u"select count(*) from vykony"_s).toInt(), 4);
    EXPECT_EQ(scalar(u"select count(*) from vykony where jedin>1000 and popis in ('prvá','druhá')"_s).toInt(), 2);
    // The copy's total is recomputed from its quantity and unit price.
    EXPECT_EQ(scalar(u"select cast(cena as varchar(20)) from vykony where jedin>1000 and popis='prvá'"_s).toString(), u"22.50"_s);

    // With the insert right removed, F5 opens no form and shows the refusal.
    PristupovePrava[VYKONY_INSERT] = false;
    list->gr1->setFocus();
    key(Qt::Key_F5);
    EXPECT_EQ(presenter.last().text, u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s);
}

TEST_F(Vykony, TheFormRefusesAMissingDateOrCustomer)
{
    auto list = openList<TfrmEVykony>();
    expect<TfrmEVykonyPridaj>([this](TfrmEVykonyPridaj& f) {
        f.eDBDatum->Clear();
        // Saving without a date keeps the focus on the date.
        key(Qt::Key_F12);
        EXPECT_EQ(focused(), f.eDBDatum);
        f.eDBDatum->setDate(QDate(2024, 5, 1));
        // The count is taken before the second save to prove that this save adds a message.
        const int before = presenter.count();
        key(Qt::Key_F12);
        EXPECT_EQ(focused(), f.eDBAdresar);
        // The last recorded code is the one for the missing customer.
        EXPECT_EQ(codes().value(codes().size() - 1), 1001);
        EXPECT_GT(presenter.count(), before);
        f.btnNezapis->click();
    });
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select count(*) from vykony"_s).toInt(), 0);
}

TEST_F(Vykony, AnEntryDeletedElsewhereKeepsTheFormAndAHeldRowIsNotDeleted)
{
    work(1, 1, u"2024-01-05"_s, u"1"_s, u"10"_s);
    work(2, 2, u"2024-01-06"_s, u"1"_s, u"20"_s);
    auto list = openList<TfrmEVykony>();
    ASSERT_TRUE(list->Locate(1));
    expect<TfrmEVykonyPridaj>([this](TfrmEVykonyPridaj& f) {
        // The row is deleted by another connection while its correction form is open.
        elsewhere(u"delete from vykony where jedin=1"_s);
        f.eDBCenaMJ->setFocus();
        type(u"5"_s);
        key(Qt::Key_F12);
        // The save is refused with code 1012, and the form and its typed values remain.
        EXPECT_EQ(presenter.last().code, 1012);
        EXPECT_TRUE(f.isVisible()) << "what was typed stays";
        f.btnNezapis->click();
    });
    key(Qt::Key_O);
    // Only entry 2 remains.
    EXPECT_EQ(scalar(u"select count(*) from vykony"_s).toInt(), 1);

    // Another workstation holds entry 2 in an open transaction.
    other().hold(u"update vykony set popis='drží' where jedin=2"_s);
    ASSERT_TRUE(list->Locate(2));
    presenter.clear();
    // Answers Yes to the delete question in advance.
    presenter.answer(mrYes);
    list->gr1->setFocus();
    key(Qt::Key_Delete);
    // Both the question and the refusal to delete the held row are recorded.
    EXPECT_GE(presenter.count(), 2) << "the question and the refusal";
    other().letGo();
    EXPECT_EQ(scalar(u"select count(*) from vykony"_s).toInt(), 1);
    // After the other workstation lets go, entry 2 is still present.
    EXPECT_EQ(keys(*list), QList<qint64>{2});
}

// Printing by customer through the default template, read back from a PDF.
TEST_F(Vykony, PrintGroupsByCustomerWithSubtotalsAndTheGrandTotal)
{
    // Customer 2's entries sum to 10.10 + 3 × 0.30 = 11.00, and customer 1's to 2 × 20 + 1000 =
    // 1040.00.
    work(1, 2, u"2024-01-05"_s, u"1"_s, u"10.10"_s);
    work(2, 1, u"2024-01-06"_s, u"2"_s, u"20"_s);
    work(3, 2, u"2024-01-04"_s, u"3"_s, u"0.30"_s);
    work(4, 1, u"2024-02-01"_s, u"1"_s, u"1000"_s);
    auto list = openList<TfrmEVykony>();
    const QString pdf = tempPath(u"vykony.pdf"_s);
    expect<TfrmTlac>([&](TfrmTlac& tlac) {
        EXPECT_EQ(tlac.frReport1.title, u"Tlač výkonov"_s);
        tlac.LoadReport();
        QString error;
        const auto prepared = tlac.frReport1.prepare(&error);
        ASSERT_TRUE(prepared) << error.toStdString();
        EXPECT_TRUE(prepared->exportTo(report::ExportFormat::Pdf, pdf, &error)) << error.toStdString();
        tlac.accept();
    });
    key(Qt::Key_T);
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
    // Amounts without separators, as the database gives them with a decimal comma.
    auto amount = [this](const QString& where) {
        return scalar(u"select cast(sum(cena) as varchar(20)) from vykony "_s + where).toString().replace(u'.', u',');
    };
    const QString adamec = amount(u"where adresar=1"_s);
    const QString balaz = amount(u"where adresar=2"_s);
    const QString all = amount({});
    QStringList subtotals;
    QString grand;
    // Removing spaces, no-break spaces and narrow no-break spaces drops the printed group
    // separators, so the printed amounts compare with the unseparated sums.
    static const QRegularExpression blanks(u"[\\s\\x{a0}\\x{202f}]"_s);
    // Captures the amount at the end of a line.
    static const QRegularExpression last(u"(-?\\d+,\\d\\d)$"_s);
    for (QString line : text.split(u'\n')) {
        line.remove(blanks);
        // The lines have lost their spaces by now, so the footer text is matched without them.
        if (line.contains(u"Spoluzazákazníka"_s))
            subtotals << last.match(line).captured(1);
        else if (line.startsWith(u"Spolu("_s))
            grand = last.match(line).captured(1);
    }
    EXPECT_EQ(subtotals, (QStringList{adamec, balaz})) << text.toStdString();
    EXPECT_EQ(grand, all);
    EXPECT_LT(text.indexOf(u"Adamec Jozef"_s), text.indexOf(u"Baláž Eva"_s)) << "by customer";
    // Within Baláž Eva's group, the entry of 4 January comes before that of 5 January.
    EXPECT_LT(text.indexOf(u"04.01.2024"_s), text.indexOf(u"05.01.2024"_s)) << "then by date";
    EXPECT_TRUE(text.contains(u"Strana 1 z 1"_s));
}

} // namespace

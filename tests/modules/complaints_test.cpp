// Complaints: the list's filters and cell colours, the form's dates, return
// and forwarding, the lookup through the serial-number register, printing the
// complaint sheet, and texts the database may not take.
#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/kvo_button.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "core/firm.h"
#include "core/settings_store.h"
#include "framework/forms/sheet_mail.h"
#include "framework/report/print_window.h"
#include "framework/report/report_preview.h"
#include "framework/report/report_ui_hooks.h"
#include "modules/complaints/entry_form.h"
#include "modules/complaints/list_window.h"
#include "modules/serials/list_window.h"
#include "platform/fb/query.h"
#include "platform/fb/text_codec.h"
#include "platform/fb/transaction.h"
#include "tests/modules/module_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>

#include <deque>

using namespace Qt::StringLiterals;
using modulestest::key;
using modulestest::type;

namespace {

// Fixture for the complaint tests. The constructor adds three contacts, and the tests rely on them
// being keyed 1, 2 and 3 in that order: address 2 prints as Baláž Eva and forwarding to 3 prints
// as Comp Dodávateľ. The complaint helper adds rows with fixed dates and texts that the tests
// later look for.
class Reklamacie : public modulestest::ModuleFixture {
protected:
    Reklamacie()
    {
        contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s, u"Comp Dodávateľ"_s});
    }
    // ProgramSettings is global, so the tests that change these four settings would otherwise leak
    // them into later tests. REKLAMACIE_LEHOTA_DNI is not reset here; the one test that changes it
    // sets it back itself.
    ~Reklamacie() override
    {
        ProgramSettings.REKLAMACIE_DATUM_PREDPOKLADANY = 0;
        ProgramSettings.REKLAMACIE_PRENASAT_VC = false;
        ProgramSettings.REKLAMACIE_TLACIT_DRUHU_STRANU = false;
        ProgramSettings.REKLAMACIE_VYROBOK_COMBO = false;
    }

    // Every row gets the date 3 May 2024, the expected date 17 May 2024 (14 days later), the
    // serial SN-<jedin> and the fault "nejde zapnúť <jedin>". These are the texts and dates the
    // list and print tests search for. predmet is spliced between quotes and komu is spliced as
    // raw SQL, so the default "null" leaves odoslane_adresar NULL and "2" forwards the complaint
    // to contact 2.
    void complaint(int jedin, int adresar, int stav, const QString& predmet = u"Notebook"_s, int vratene = 0,
                   const QString& komu = u"null"_s, const QString& extra = {})
    {
        exec(u"insert into reklamacie (jedin, datum, adresar, typ, predmet, cislo, zavada, stav, "
             "vratene_zakaznikovi, odoslane_adresar, datum_predpokladany) values "
             "(%1, '2024-05-03', %2, 1, '%3', 'SN-%1', 'nejde zapnúť %1', %4, %5, %6, '2024-05-17')"_s
                 .arg(jedin)
                 .arg(adresar)
                 .arg(predmet)
                 .arg(stav)
                 .arg(vratene)
                 .arg(komu));
        // extra is a raw SET clause run as a second statement. Tests use it for columns the insert
        // does not name, such as datum_vratenia or cena.
        if (!extra.isEmpty())
            exec(u"update reklamacie set %1 where jedin=%2"_s.arg(extra).arg(jedin));
        // Moves the key generator past the hand-picked keys, so a row added later through the form
        // cannot draw one of them.
        exec(u"set generator reklamacie_id to 100"_s);
    }

    // Returns a null QVariant while no entry is chosen. That is how the F7 test tells an empty
    // supplier from a chosen one.
    static QVariant keyOf(const TIBComboBox* c) { return c->GetSKeyValue(); }
};

TEST_F(Reklamacie, ANewComplaintExpectsItsDateAndCountsTheDaysToIt)
{
    // With 14 here, a new complaint's expected date is prefilled as today plus 14 days, and the
    // day-count label starts at 14.
    ProgramSettings.REKLAMACIE_DATUM_PREDPOKLADANY = 14;
    auto list = openList<TfrmEReklamacie>();
    // expect queues a handler for the next entry form that opens; the P key below opens it from
    // the list. The handler drives the form by keystrokes, as a user would.
    expect<TfrmEReklamaciePridaj>([this](TfrmEReklamaciePridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie reklamácie"_s);
        EXPECT_EQ(f.eDBDatum->Date().toDate(), QDate::currentDate());
        EXPECT_EQ(f.eDBDatumPredpokladany->Date().toDate(), QDate::currentDate().addDays(14));
        EXPECT_EQ(f.lblPocetDni->text(), u"Predpokladaný počet dní reklamácie: 14"_s);
        EXPECT_EQ(f.eDBStav->currentText(), u"nevybavené"_s);
        EXPECT_FALSE(f.eDBDatumVratenia->isVisible());
        EXPECT_FALSE(f.eDBVratene->isChecked());
        // The complaint of 3 May handled by 17 May: 14 days.
        EXPECT_EQ(modulestest::focused(), f.eDBDatum);
        // Dates are typed as bare digits, day first. Tab leaves the date for the expected date: 3
        // May to 17 May is 14 days.
        type(u"03052024"_s);
        key(Qt::Key_Tab);
        type(u"17052024"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(f.lblPocetDni->text(), u"Predpokladaný počet dní reklamácie: 14"_s);
        EXPECT_EQ(modulestest::focused(), f.eDBTyp);
        type(u"záručná"_s);
        key(Qt::Key_Tab);
        // A price is never negative: the minus is refused as it is typed.
        type(u"abc-12,5x"_s);
        EXPECT_EQ(codes(), QList<long>{1036});
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBAdresar);
        type(u"Baláž Eva"_s);
        key(Qt::Key_Tab);
        type(u"Tlačiareň"_s);
        key(Qt::Key_Tab);
        type(u"kábel"_s);
        key(Qt::Key_Tab);
        type(u"TL-9"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBZavada);
        type(u"netlačí"_s);
        // Handled the same day: 0 days.
        f.eDBDatumPredpokladany->setFocus();
        type(u"03052024"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(f.lblPocetDni->text(), u"Predpokladaný počet dní reklamácie: 0"_s);
        EXPECT_TRUE(f.lblPocetDni->isVisible());
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    // One joined string checks every column at once. Address 2 is Baláž Eva, type 1 is the
    // "záručná" typed above, and state 0 is the prefilled "nevybavené".
    EXPECT_EQ(scalar(u"select datum||'|'||datum_predpokladany||'|'||adresar||'|'||typ||'|'||predmet||'|'||"
                     "prislusenstvo||'|'||cislo||'|'||stav||'|'||vratene_zakaznikovi||'|'||cena from reklamacie"_s)
                  .toString(),
              u"2024-05-03|2024-05-03|2|1|Tlačiareň|kábel|TL-9|0|0|12.50"_s);
    // Neither the return date nor the forwarding date is written on a plain add, while the change
    // stamp is.
    EXPECT_TRUE(scalar(u"select datum_vratenia from reklamacie"_s).isNull());
    EXPECT_TRUE(scalar(u"select odoslane_datum from reklamacie"_s).isNull());
    EXPECT_EQ(scalar(u"select zavada from reklamacie"_s).toString(), u"netlačí"_s);
    EXPECT_FALSE(scalar(u"select zmenene from reklamacie"_s).isNull());
}

TEST_F(Reklamacie, FiltersByStateReturnAndTheTwoAddressesApart)
{
    // The arguments are key, customer, state, product, returned and "forwarded to". Row 4 is the
    // only returned one.
    complaint(1, 1, 0, u"A pre B"_s, 0, u"2"_s);
    complaint(2, 2, 1, u"B pre B"_s, 0, u"2"_s);
    complaint(3, 1, 2, u"A pre C"_s, 0, u"3"_s);
    complaint(4, 1, 3, u"A vrátené"_s, 1, u"2"_s, u"datum_vratenia='2024-05-20'"_s);
    auto list = openList<TfrmEReklamacie>();
    // Key 0 of the return filter means "not returned", so row 4 is hidden from the start.
    EXPECT_EQ(list->eStavVratenia->GetSKeyValue().toInt(), 0);
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 2, 3})) << "a fresh list leaves out what went back";
    struct Case {
        const char* name;
        std::function<void()> set;
        QList<qint64> expected;
    } cases[] = {
        {"zákazník A, komu B", [&] { list->eZakaznik->FindIt(1); list->eKomu->FindIt(2); }, {1}},
        {"komu B", [&] { list->eKomu->FindIt(2); }, {1, 2}},
        {"stav", [&] { list->eStav->FindIt(2); }, {3}},
        {"vrátené", [&] { list->eStavVratenia->FindIt(1); }, {4}},
        {"všetky", [&] { list->eStavVratenia->Clear(); }, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // Clearing the filters before each case keeps the cases from stacking. It leaves the
        // return filter at "not returned": "komu B" yields 1 and 2 but not row 4, which is also
        // forwarded to 2. Only the "všetky" case clears that filter.
        list->btnFilterZrusClick(false);
        c.set();
        list->Refresh();
        EXPECT_EQ(keys(*list), c.expected) << c.name;
    }
    // Sorting by the product column orders by the product's text.
    list->btnFilterZrusClick(false);
    list->eStavVratenia->Clear();
    list->gr1->setFocus();
    // The active title index counts the grid's indicator column, so the offset is added to the
    // field's column index.
    list->gr1->SetActiveTitleIndex(list->gr1->GetColumnIndex(u"PREDMET"_s) + list->gr1->GetIndicatorOffset());
    list->Refresh();
    // Row 4 shows here because the return filter was cleared just above. The products sort as
    // text: "A pre B", "A pre C", "A vrátené", "B pre B".
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 3, 4, 2})) << "A pre B, A pre C, A vrátené, B pre B";
    // The fault memo follows the current row. Each fault text ends in its row's key, so the
    // expected text is built from CurrentKey.
    EXPECT_EQ(list->eMemo->toPlainText(), u"nejde zapnúť %1"_s.arg(list->CurrentKey().toLongLong()));
}

TEST_F(Reklamacie, TheStateCellIsPaintedByStateAndAReturnedCustomerStruckThrough)
{
    complaint(1, 1, 0);
    complaint(2, 1, 1);
    complaint(3, 2, 2, u"Notebook"_s, 1, u"null"_s, u"datum_vratenia='2024-05-20'"_s);
    complaint(4, 2, 5);
    auto list = openList<TfrmEReklamacie>();
    list->eStavVratenia->Clear();
    list->Refresh();
    ASSERT_EQ(keys(*list), (QList<qint64>{1, 2, 3, 4}));
    list->gr1->setFocus();
    // Lets the grid paint before its viewport is grabbed. Otherwise the image may not show the
    // cell colours yet.
    QCoreApplication::processEvents();
    const QImage painted = list->gr1->viewport()->grab().toImage();
    const int stav = list->gr1->GetColumnIndex(u"STAV"_s);
    const int predmet = list->gr1->GetColumnIndex(u"PREDMET"_s);
    auto pixel = [&](int row, int column) {
        const QRect r = list->gr1->visualRect(list->gr1->model()->index(row, column));
        // Samples a point 4 pixels inside the cell's right edge at mid-height.
        return painted.pixelColor(r.right() - 4, r.center().y());
    };
    // Row 0 is left out of the checks. Rows 1 to 3 hold states 1, 2 and 5.
    EXPECT_EQ(pixel(1, stav), QColor(0, 255, 255)) << "state 1, aqua";
    EXPECT_EQ(pixel(2, stav), QColor(0, 255, 0)) << "state 2, green";
    // State 5 has no colour of its own: its state cell matches the product cell of the same row,
    // and neither is red.
    EXPECT_EQ(pixel(3, stav), pixel(3, predmet)) << "state 5 keeps the row's colour";
    EXPECT_NE(pixel(3, stav), QColor(255, 0, 0));

    const int adresar = list->gr1->GetColumnIndex(u"ADRESAR"_s);
    // Rows 1 and 2 hold keys 2 and 3. Only key 3 is returned, so only its customer cell is struck
    // through.
    for (int row : {1, 2}) {
        TCellStyle style;
        list->gr1->GetCellStyle(row, adresar, style);
        EXPECT_EQ(style.font.strikeOut(), row == 2) << row;
    }
}

TEST_F(Reklamacie, UntickingReturnedStoresNoDateAndTickingStoresTheShownOne)
{
    complaint(1, 1, 3, u"Notebook"_s, 1, u"null"_s, u"datum_vratenia='2024-05-20'"_s);
    complaint(2, 2, 1);
    auto list = openList<TfrmEReklamacie>();
    // The return filter is cleared so that returned complaint 1 can be located.
    list->eStavVratenia->Clear();
    list->Refresh();
    ASSERT_TRUE(list->Locate(1));
    expect<TfrmEReklamaciePridaj>([](TfrmEReklamaciePridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Oprava reklamácie"_s);
        EXPECT_TRUE(f.eDBVratene->isChecked());
        EXPECT_TRUE(f.eDBDatumVratenia->isVisible());
        EXPECT_EQ(f.eDBDatumVratenia->Date().toDate(), QDate(2024, 5, 20));
        f.eDBVratene->setFocus();
        // Space toggles the focused check box. Unticking it hides the return date at once.
        key(Qt::Key_Space);
        EXPECT_FALSE(f.eDBDatumVratenia->isVisible());
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    // Unticking wipes the return date stored before, not only the flag.
    EXPECT_EQ(scalar(u"select vratene_zakaznikovi from reklamacie where jedin=1"_s).toInt(), 0);
    EXPECT_TRUE(scalar(u"select datum_vratenia from reklamacie where jedin=1"_s).isNull());

    ASSERT_TRUE(list->Locate(2));
    // Focus goes back to the grid after the first form closed, so the O key reaches the list
    // again.
    list->gr1->setFocus();
    expect<TfrmEReklamaciePridaj>([](TfrmEReklamaciePridaj& f) {
        EXPECT_FALSE(f.eDBDatumVratenia->isVisible());
        f.eDBVratene->setFocus();
        key(Qt::Key_Space);
        ASSERT_TRUE(f.eDBDatumVratenia->isVisible());
        // The date is set directly because the field only appears after the tick. Both the flag
        // and this date must be saved.
        f.eDBDatumVratenia->setDate(QDate(2024, 6, 1));
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    EXPECT_EQ(scalar(u"select vratene_zakaznikovi||'|'||datum_vratenia from reklamacie where jedin=2"_s).toString(),
              u"1|2024-06-01"_s);
}

TEST_F(Reklamacie, F7FindsTheProductInTheSerialNumberRegisterAndTakesItsSupplierAndDate)
{
    // Three register rows. SN-77 is dated 1 Feb 2024 with supplier 3; SN-78 has a different
    // number; SN-770 is older (2023), also with supplier 3.
    exec(u"insert into vyrobne_cisla (jedin, datum, adresar, typ, cislo) values (1, '2024-02-01', 3, 'Notebook', 'SN-77')"_s);
    exec(u"insert into vyrobne_cisla (jedin, datum, adresar, typ, cislo) values (2, '2024-01-15', 2, 'Notebook', 'SN-78')"_s);
    exec(u"insert into vyrobne_cisla (jedin, datum, adresar, typ, cislo) values (3, '2023-01-15', 3, 'Notebook', 'SN-770')"_s);
    ProgramSettings.REKLAMACIE_PRENASAT_VC = true;
    // The form is built by hand and put into add mode, so F7 can be pressed on it without going
    // through the list.
    TfrmEReklamaciePridaj form(db.db());
    form.ClearAll();
    form.Tag = framework::emAdd;
    activate(&form);
    // The blanks around the number are dropped before it is carried into the lookup, which shows
    // plain SN-77.
    form.eDBCislo->setText(u"  SN-77 "_s);
    // This date becomes the lookup's from-date. With 1 Jan 2024 it keeps out the 2023 SN-770 and
    // leaves only row 1.
    form.eDBOdoslaneDatum->setDate(QDate(2024, 1, 1));
    form.eDBCislo->setFocus();

    // The number and the group's date carried over; Esc back to the date.
    expect<TfrmEVyrobneCisla>([](TfrmEVyrobneCisla& list) {
        EXPECT_EQ(list.Tag, 1);
        EXPECT_EQ(list.eCislo->text(), u"SN-77"_s);
        EXPECT_EQ(list.eOdDatumu->Date().toDate(), QDate(2024, 1, 1));
        EXPECT_EQ(keys(list), QList<qint64>{1});
        // Esc takes nothing back: focus moves to the forwarding date and the supplier stays empty.
        key(Qt::Key_Escape);
    });
    key(Qt::Key_F7);
    EXPECT_EQ(modulestest::focused(), form.eDBOdoslaneDatum);
    EXPECT_TRUE(keyOf(form.eDBOdoslaneAdresar).isNull());

    // Without a date in the group, the older number shows too; Enter picks the row.
    form.eDBOdoslaneDatum->Clear();
    expect<TfrmEVyrobneCisla>([](TfrmEVyrobneCisla& list) {
        EXPECT_EQ(keys(list), (QList<qint64>{3, 1})) << "by date";
        list.gr1->setFocus();
        ASSERT_TRUE(list.Locate(1));
        // Enter on row 1 carries back its date (1 Feb 2024) and supplier 3, and moves focus to the
        // supplier.
        key(Qt::Key_Return);
    });
    key(Qt::Key_F7);
    EXPECT_EQ(form.eDBOdoslaneDatum->Date().toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(keyOf(form.eDBOdoslaneAdresar).toLongLong(), 3);
    EXPECT_EQ(modulestest::focused(), form.eDBOdoslaneAdresar);

    // The supplier chosen now narrows the next lookup.
    expect<TfrmEVyrobneCisla>([](TfrmEVyrobneCisla& list) {
        EXPECT_EQ(keyOf(list.eDodavatel).toLongLong(), 3);
        key(Qt::Key_Escape);
    });
    form.btnVyrobneCisla->click();

    // With the right to view the register switched off, F7 only shows the access message.
    PristupovePrava[VYROBNE_CISLA_SELECT] = false;
    key(Qt::Key_F7);
    EXPECT_EQ(presenter.last().text, u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s);
    // The form lives on the stack, so it is closed before the test ends.
    form.close();
}

TEST_F(Reklamacie, TheFormChecksItsFieldsInTheStatedOrder)
{
    auto list = openList<TfrmEReklamacie>();
    expect<TfrmEReklamaciePridaj>([this](TfrmEReklamaciePridaj& f) {
        // Each F12 with a required field empty stops with message 1001 and puts focus on that
        // field. The order checked is customer, state, type and then product.
        key(Qt::Key_F12);
        EXPECT_EQ(modulestest::focused(), f.eDBAdresar);
        f.eDBAdresar->FindIt(1);
        // State is prefilled with "nevybavené", so it has to be cleared to reach its check.
        f.eDBStav->Clear();
        key(Qt::Key_F12);
        EXPECT_EQ(modulestest::focused(), f.eDBStav);
        f.eDBStav->FindIt(5);
        key(Qt::Key_F12);
        EXPECT_EQ(modulestest::focused(), f.eDBTyp);
        f.eDBTyp->FindIt(2);
        key(Qt::Key_F12);
        EXPECT_EQ(modulestest::focused(), f.eDBPredmet);
        // Each of the four refused saves leaves one 1001.
        EXPECT_EQ(codes(), (QList<long>{1001, 1001, 1001, 1001}));
        f.eDBPredmet->setEditText(u"Monitor"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select adresar||'|'||stav||'|'||typ||'|'||predmet from reklamacie"_s).toString(),
              u"1|5|2|Monitor"_s);
}

TEST_F(Reklamacie, QuotesAreStoredAsTypedAndCharactersBeyondTheCodePageAreRefused)
{
    auto list = openList<TfrmEReklamacie>();
    // An apostrophe, double quotes, a semicolon and a comment mark must all come back from the
    // database exactly as typed.
    const QString quoted = u"O'Brien \"Laptop\" ; --"_s;
    const QString slovak = u"ľščťžýáíé"_s;
    expect<TfrmEReklamaciePridaj>([&](TfrmEReklamaciePridaj& f) {
        f.eDBAdresar->FindIt(1);
        f.eDBTyp->FindIt(1);
        f.eDBPredmet->setEditText(quoted);
        f.eDBCislo->setText(u"SN'1"_s);
        f.eDBZavada->setPlainText(slovak + u"\n"_s + quoted);
        // Put there past the typing guard: the save refuses it, keeps the form.
        f.eDBPrislusenstvo->setText(u"Ноутбук "_s + slovak);
        key(Qt::Key_F12);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(codes(), QList<long>{1045});
        f.eDBPrislusenstvo->setText(slovak);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    // Exactly one row exists, so the refused save wrote nothing.
    EXPECT_EQ(scalar(u"select count(*) from reklamacie"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"select predmet from reklamacie"_s).toString(), quoted);
    EXPECT_EQ(scalar(u"select prislusenstvo from reklamacie"_s).toString(), slovak);
    EXPECT_EQ(scalar(u"select cislo from reklamacie"_s).toString(), u"SN'1"_s);
    EXPECT_EQ(scalar(u"select zavada from reklamacie"_s).toString(), slovak + u"\n"_s + quoted);
    // The list shows the product with its quotes too.
    EXPECT_EQ(field(*list, u"PREDMET"_s), quoted);
}

TEST_F(Reklamacie, ADeleteHeldByAnotherWorkstationIsReportedAndDeletesNothing)
{
    complaint(1, 1, 0);
    complaint(2, 1, 0);
    // Another connection holds an uncommitted update on row 2, so that row cannot be deleted for
    // now.
    other().hold(u"update reklamacie set predmet='iný' where jedin=2"_s);

    auto list = openList<TfrmEReklamacie>();
    // Two Spaces mark both rows for the delete.
    key(Qt::Key_Space);
    key(Qt::Key_Space);
    // The queued Yes answers the delete's confirmation question.
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    // The refusal arrives as the database's error code. Row 1 is kept as well, so the delete of
    // the marked rows is all or nothing.
    EXPECT_EQ(codes(), QList<long>{335544345});
    EXPECT_EQ(scalar(u"select count(*) from reklamacie"_s).toInt(), 2);
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 2}));
    other().letGo();
    // The marks survive the failed attempt: once the lock is released, this Delete removes both
    // rows.
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    EXPECT_EQ(scalar(u"select count(*) from reklamacie"_s).toInt(), 0);
}

// The complaint sheet through the print window and the default template,
// exported to a PDF and read back as text.
// Dates that contradict each other are refused with both named, the form
// open; an expected date past the legal limit asks first, No the default.
TEST_F(Reklamacie, ContradictingDatesAreRefusedAndALateExpectedDateAsksFirst)
{
    struct Case {
        const char* name;
        QDate expected;
        QDate returned;  // null: not returned
        std::deque<int> answers;
        long code;         // a refusal, or 0
        QString question;  // the start of a question, or empty
        bool saved;
    };
    // The legal limit ends 30 days after 3 May 2024, on 2 June 2024, as the case texts show.
    const QDate date(2024, 5, 3);
    const Case cases[] = {
        {"expected_before_the_date", QDate(2024, 4, 21), {}, {}, 1070, {}, false},
        {"returned_before_the_date", QDate(2024, 5, 10), QDate(2024, 5, 1), {}, 1071, {}, false},
        {"past_the_legal_limit_no", QDate(2024, 6, 10), {}, {}, 0,
         u"Predpokladaný dátum opravy 10.06.2024 presahuje zákonnú lehotu 30 dní (do 02.06.2024). Pokračovať?"_s, false},
        {"past_the_legal_limit_yes", QDate(2024, 6, 10), {}, {mrYes}, 0, u"Predpokladaný dátum opravy"_s, true},
        {"on_the_legal_limit", QDate(2024, 6, 2), QDate(2024, 5, 3), {}, 0, {}, true},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty table and an empty presenter, so the counts and messages
        // belong to that case alone.
        exec(u"delete from reklamacie"_s);
        presenter.clear();
        presenter.answers = c.answers;
        TfrmEReklamaciePridaj f(db.db());
        f.ClearAll();
        f.Tag = framework::emAdd;
        // The handler runs once the form is shown modally. If F12 leaves the form open, it checks
        // where focus went and then closes the form with the do-not-save button.
        expectModal([&](QDialog&) {
            f.eDBAdresar->FindIt(1);
            f.eDBTyp->FindIt(1);
            f.eDBPredmet->setEditText(u"Notebook"_s);
            f.eDBDatum->setDate(date);
            f.eDBDatumPredpokladany->setDate(c.expected);
            if (c.returned.isValid()) {
                f.eDBVratene->setChecked(true);
                f.eDBDatumVratenia->setDate(c.returned);
            }
            f.eDBPredmet->setFocus();
            key(Qt::Key_F12);
            if (f.isVisible()) {
                // The cast gives the two branches of the conditional one type.
                EXPECT_EQ(modulestest::focused(), c.returned.isValid() ? static_cast<QWidget*>(f.eDBDatumVratenia)
                                                                       : f.eDBDatumPredpokladany)
                    << c.name;
                f.btnNezapis->click();
            }
        });
        // Saved forms end with mrOk; refused or declined ones end with mrCancel through the
        // do-not-save button.
        EXPECT_EQ(framework::ExecModal(f), c.saved ? mrOk : mrCancel) << c.name;
        if (c.code) {
            EXPECT_EQ(codes(), QList<long>{c.code}) << c.name;
            // The refusal names the offending date (expected or returned) along with the
            // complaint's date.
            EXPECT_TRUE(presenter.last().text.contains(c.expected.toString(u"dd.MM.yyyy"_s))
                        || presenter.last().text.contains(c.returned.toString(u"dd.MM.yyyy"_s)));
            EXPECT_TRUE(presenter.last().text.contains(u"03.05.2024"_s)) << presenter.last().text.toStdString();
        } else if (!c.question.isEmpty()) {
            ASSERT_EQ(presenter.count(), 1) << c.name;
            EXPECT_TRUE(presenter.last().text.startsWith(c.question)) << presenter.last().text.toStdString();
            // The late-date question defaults to No.
            EXPECT_EQ(presenter.last().defaultResult, mrNo);
        } else {
            EXPECT_TRUE(presenter.empty()) << c.name;
        }
        EXPECT_EQ(scalar(u"select count(*) from reklamacie"_s).toInt(), c.saved ? 1 : 0) << c.name;
    }
}

// A serial number is stored without the blanks around it, shown so too.
TEST_F(Reklamacie, TheSerialNumberIsStoredTrimmed)
{
    auto list = openList<TfrmEReklamacie>();
    expect<TfrmEReklamaciePridaj>([](TfrmEReklamaciePridaj& f) {
        f.eDBAdresar->FindIt(1);
        f.eDBTyp->FindIt(1);
        f.eDBPredmet->setEditText(u"Notebook"_s);
        f.eDBCislo->setFocus();
        type(u"  SN-T001  "_s);
        // F12 is pressed while focus is still in the field, so the blanks are trimmed even without
        // leaving it.
        key(Qt::Key_F12);  // still in the field
    });
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select cislo from reklamacie"_s).toString(), u"SN-T001"_s);
}

class ReklamacieTlac : public Reklamacie {
protected:
    // Handles the next print window. It keeps the report variables as the window set them before
    // LoadReport, prepares the default template, exports it to the fixture's PDF and closes the
    // window.
    void expectPrint()
    {
        expect<TfrmTlac>([this](TfrmTlac& tlac) {
            variables = tlac.frReport1.variables;
            tlac.LoadReport();
            QString error;
            const auto prepared = tlac.frReport1.prepare(&error);
            ASSERT_TRUE(prepared) << error.toStdString();
            EXPECT_TRUE(prepared->exportTo(report::ExportFormat::Pdf, pdf, &error)) << error.toStdString();
            tlac.accept();
        });
    }

    QString pdfText() const { return ModuleFixture::pdfText(pdf); }

    // The page count relies on pdfText ending each page with a form feed.
    static int pages(const QString& text) { return int(text.count(u'\f')); }

    // Each print overwrites this same file, so pdfText always reads the latest sheet.
    const QString pdf = tempPath(u"reklamacie.pdf"_s);
    QList<QPair<QString, QVariant>> variables;
};

TEST_F(ReklamacieTlac, WithoutMarksOnlyTheCurrentComplaintIsPrintedWithMarksTheMarkedOnes)
{
    complaint(1, 1, 0, u"Notebook Lenovo"_s);
    complaint(2, 2, 1, u"Tlačiareň Epson"_s);
    complaint(3, 1, 2, u"Monitor Dell"_s);
    auto list = openList<TfrmEReklamacie>();
    ASSERT_TRUE(list->Locate(2));
    expectPrint();
    key(Qt::Key_T);
    QString text = pdfText();
    // Complaint 2's customer (address 2), product, serial, fault and expected date all appear on
    // the sheet.
    for (const QString& s : {u"Baláž Eva"_s, u"Tlačiareň Epson"_s, u"SN-2"_s, u"nejde zapnúť 2"_s, u"17.05.2024"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"Notebook Lenovo"_s));
    EXPECT_FALSE(text.contains(u"Monitor Dell"_s));
    EXPECT_EQ(pages(text), 1);
    // The print window passes three variables: a first one named " Nastavenia" (with its leading
    // space), then the second-page setting and the legal limit in days, read from the settings.
    ASSERT_EQ(variables.size(), 3);
    EXPECT_EQ(variables[0].first, u" Nastavenia"_s);
    EXPECT_EQ(variables[1], qMakePair(u"TlacitDruhuStranu"_s, QVariant(false)));
    EXPECT_EQ(variables[2], qMakePair(u"LehotaDni"_s, QVariant(30)));

    // Once every visible row is marked, the print covers all three complaints, one page each.
    activate(list.get());
    list->gr1->setFocus();
    list->gr1->CheckVisible();
    expectPrint();
    key(Qt::Key_T);
    text = pdfText();
    for (const QString& s : {u"Notebook Lenovo"_s, u"Tlačiareň Epson"_s, u"Monitor Dell"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString();
    EXPECT_EQ(pages(text), 3);
}

TEST_F(ReklamacieTlac, TheSecondPageWithTheOutcomeComesOnlyWithTheSetting)
{
    // A returned complaint in state 3, forwarded to contact 3 on 6 May and returned on 20 May.
    // This fills every field of the outcome page.
    complaint(1, 1, 3, u"Notebook Lenovo"_s, 1, u"3"_s,
              u"datum_vratenia='2024-05-20', odoslane_datum='2024-05-06'"_s);
    for (bool second : {false, true}) {
        ProgramSettings.REKLAMACIE_TLACIT_DRUHU_STRANU = second;
        auto list = openList<TfrmEReklamacie>();
        // Each round opens its own list and clears the return filter, since this complaint is
        // returned.
        list->eStavVratenia->Clear();
        list->Refresh();
        expectPrint();
        key(Qt::Key_T);
        const QString text = pdfText();
        EXPECT_EQ(pages(text), second ? 2 : 1) << text.toStdString();
        EXPECT_EQ(text.contains(u"Vybavenie reklamácie"_s), second) << text.toStdString();
        if (second) {
            for (const QString& s : {u"vybavené"_s, u"20.05.2024"_s, u"06.05.2024"_s, u"Comp Dodávateľ"_s})
                EXPECT_TRUE(text.contains(s)) << s.toStdString();
        }
    }
}

TEST_F(ReklamacieTlac, TheSecondPageListsTheComplaintsRecordedChanges)
{
    complaint(1, 1, 0, u"Notebook Lenovo"_s);
    // The insert and this update each leave history entries. "–" stands where there was no
    // previous value.
    exec(u"update reklamacie set stav=5, odoslane_adresar=3 where jedin=1"_s);
    ProgramSettings.REKLAMACIE_TLACIT_DRUHU_STRANU = true;
    auto list = openList<TfrmEReklamacie>();
    expectPrint();
    key(Qt::Key_T);
    const QString text = pdfText();
    ASSERT_TRUE(text.contains(u"História reklamácie"_s)) << text.toStdString();
    const QString history = text.mid(text.indexOf(u"História reklamácie"_s));
    for (const QString& s : {u"Stav: – » nevybavené"_s, u"Predpokladaný dátum: – » 17.05.2024"_s,
                             u"Stav: nevybavené » v servise"_s, u"Postúpená komu: – » Comp Dodávateľ, Žilina"_s})
        EXPECT_TRUE(history.contains(s)) << s.toStdString() << "\n" << history.toStdString();
    // The insert's state change comes before the update's, so the history lists oldest first.
    EXPECT_LT(history.indexOf(u"» nevybavené"_s), history.indexOf(u"» v servise"_s)) << "oldest first";
}

// The sheet promises the legal days the settings hold, and writes the price
// in words with its cents.
TEST_F(ReklamacieTlac, TheSheetNamesTheLegalDaysAndThePriceWithItsCents)
{
    complaint(1, 1, 0, u"Notebook Lenovo"_s, 0, u"null"_s, u"cena=237.44"_s);
    ProgramSettings.REKLAMACIE_TLACIT_DRUHU_STRANU = true;
    // The limit of 20 days is put back to 30 straight after printing, because the fixture's
    // destructor does not reset it.
    ProgramSettings.REKLAMACIE_LEHOTA_DNI = 20;
    auto list = openList<TfrmEReklamacie>();
    expectPrint();
    key(Qt::Key_T);
    ProgramSettings.REKLAMACIE_LEHOTA_DNI = 30;
    // simplified joins the text's line breaks into single spaces, so phrases wrapped across lines
    // still match.
    const QString text = pdfText().simplified();
    EXPECT_TRUE(text.contains(u"najneskôr do 20 dní"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"30 dní"_s));
    // 237.44 is written out as euros and cents in words.
    EXPECT_TRUE(text.contains(u"dvestotridsaťsedem eur štyridsaťštyri centov"_s)) << text.toStdString();
}

TEST_F(ReklamacieTlac, TheSheetCarriesTheFirmAnotherWorkstationSavedInItsHeader)
{
    complaint(1, 1, 0, u"Notebook Lenovo"_s);
    auto list = openList<TfrmEReklamacie>();
    // Without a firm the sheet has no header at all.
    expectPrint();
    key(Qt::Key_T);
    // With no firm stored, no header is printed, not even the IČO label.
    EXPECT_FALSE(pdfText().contains(u"IČO"_s));

    // A small PNG is built in memory to serve as the firm's logo.
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    TFirma firma;
    firma.FIRMA_NAZOV = u"Vovezaduva s.r.o."_s;
    firma.FIRMA_ADRESA = u"Hlavná 12, 010 01 Žilina"_s;
    firma.FIRMA_ICO = u"12345678"_s;
    firma.FIRMA_DIC = u"2020123456"_s;
    firma.FIRMA_IC_DPH = u"SK2020123456"_s;
    firma.FIRMA_TELEFON = u"041 555 1234"_s;
    firma.FIRMA_EMAIL = u"servis@vovezaduva.sk"_s;
    firma.FIRMA_WEB = u"www.vovezaduva.sk"_s;
    firma.FIRMA_LOGO = png;
    // The firm is written and committed through the other connection, as another workstation would
    // do it.
    fb::Transaction t(other().db());
    t.start();
    fb::Query q(other().db(), t);
    ZapisFirmu(q, firma, TFirma());
    t.commit();

    // This workstation prints it at once, without starting again.
    activate(list.get());
    list->gr1->setFocus();
    expectPrint();
    key(Qt::Key_T);
    const QString text = pdfText();
    for (const QString& s : {u"Vovezaduva s.r.o."_s, u"Hlavná 12, 010 01 Žilina"_s,
                             u"IČO: 12345678 · DIČ: 2020123456 · IČ DPH: SK2020123456"_s,
                             u"tel.: 041 555 1234 · servis@vovezaduva.sk · www.vovezaduva.sk"_s,
                             u"Reklamačný list č. 1"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // The firm name comes before the sheet's title, so it sits in the header.
    EXPECT_LT(text.indexOf(u"Vovezaduva s.r.o."_s), text.indexOf(u"Reklamačný list č. 1"_s)) << "in the header";
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The PDF holds an image object, so the logo was drawn and not only the texts.
    EXPECT_TRUE(file.readAll().contains("/Subtype /Image")) << "the logo is drawn";
}

// "Poslať e-mailom": the sheet as a PDF handed to the mail program, through
// the hand-off's seam onto the outside world.
class ReklamacieMail : public Reklamacie {
protected:
    ReklamacieMail()
    {
        // Swaps in a scripted hand-off and keeps the previous factory for the destructor. The
        // lambdas read the fixture fields at call time, so a test can change xdgEmail, exitCode or
        // urlTaken between runs.
        m_previous = framework::setMailHandoffFactory([this] {
            platform::MailHandoff h;
            // An empty path here stands for "no xdg-email found".
            h.findExecutable = [this](const QString&) { return xdgEmail; };
            h.runProgram = [this](const QString& program, const QStringList& args) {
                ran << program;
                arguments = args;
                if (!args.isEmpty())
                    attached = QFile::exists(args.value(args.indexOf(u"--attach"_s) + 1));
                return exitCode;
            };
            h.openUrl = [this](const QUrl& url) {
                opened << url;
                return urlTaken;
            };
            return h;
        });
        // Only contact 1 gets an e-mail address. Complaint 2's customer has none.
        exec(u"update adresar set email='adamec@example.sk' where jedin=1"_s);
        complaint(1, 1, 0, u"Notebook Lenovo"_s);
        complaint(2, 2, 0, u"Tlačiareň Epson"_s);
    }
    ~ReklamacieMail() override { framework::setMailHandoffFactory(std::move(m_previous)); }

    // T on the current complaint, then "Poslať e-mailom" in the print window.
    void mailFromPrintWindow()
    {
        expect<TfrmTlac>([](TfrmTlac& tlac) {
            EXPECT_TRUE(tlac.btnMail->isVisible());
            tlac.btnMail->click();
        });
        key(Qt::Key_T);
    }

    QString xdgEmail = u"/usr/bin/xdg-email"_s;
    int exitCode = 0;
    bool urlTaken = false;
    QStringList ran;
    QStringList arguments;
    bool attached = false;
    QList<QUrl> opened;

private:
    framework::MailHandoffFactory m_previous;
};

TEST_F(ReklamacieMail, TheSheetGoesAsAPdfToTheCustomersAddressWithItsSubject)
{
    auto list = openList<TfrmEReklamacie>();
    ASSERT_TRUE(list->Locate(1));
    mailFromPrintWindow();
    // The program found by findExecutable is run exactly once, and no message is shown.
    ASSERT_EQ(ran, QStringList{xdgEmail});
    EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
    EXPECT_EQ(arguments.value(arguments.indexOf(u"--subject"_s) + 1), u"Reklamačný list č. 1"_s);
    // The customer's address is the last argument. The subject and the attachment's name both
    // carry the complaint's number.
    EXPECT_EQ(arguments.last(), u"adamec@example.sk"_s);
    EXPECT_TRUE(attached);
    const QString pdf = arguments.value(arguments.indexOf(u"--attach"_s) + 1);
    EXPECT_TRUE(pdf.endsWith(u"Reklamacny_list_1.pdf"_s)) << pdf.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

TEST_F(ReklamacieMail, WithoutAMailProgramTheProgramSaysSo)
{
    struct Case {
        const char* what;
        QString xdg;
        int exit;
        bool urlTaken;
        long message;
    };
    const Case cases[] = {
        {"no xdg-email, no handler for mailto", QString(), 0, false, 1050},
        {"xdg-email finds no mail program", u"/usr/bin/xdg-email"_s, 3, false, 1050},
        // A mailto link opens a message but cannot carry the file: the user is told where it is.
        {"only a mailto link", QString(), 0, true, 2051},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These fields feed the scripted hand-off, so each case changes what it finds and returns.
        xdgEmail = c.xdg;
        exitCode = c.exit;
        urlTaken = c.urlTaken;
        presenter.requests.clear();
        auto list = openList<TfrmEReklamacie>();
        ASSERT_TRUE(list->Locate(2));
        mailFromPrintWindow();
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().code, c.message);
        // Message 2051 names the PDF file, so the user can attach it by hand.
        if (c.message == 2051) {
            EXPECT_TRUE(presenter.last().text.contains(u"Reklamacny_list_2.pdf"_s)) << presenter.last().text.toStdString();
        }
    }
    // No customer e-mail: the message goes to nobody in particular.
    ASSERT_FALSE(opened.isEmpty());
    // The last URL comes from the mailto case on complaint 2, whose customer has no e-mail, so the
    // link has no recipient.
    EXPECT_TRUE(opened.last().toString().startsWith(u"mailto:?subject="_s)) << opened.last().toString().toStdString();
}

TEST_F(ReklamacieMail, ThePreviewOffersTheSameHandOff)
{
    report::UiHooks scripted;
    // Dialogs the report code opens run through the fixture's modal runner, so the preview can be
    // scripted. The scoped hooks put the previous ones back when the test ends.
    scripted.exec = [this](QDialog& d) { return runModal(d); };
    report::ScopedUiHooks hooks(scripted);
    auto list = openList<TfrmEReklamacie>();
    ASSERT_TRUE(list->Locate(1));
    expect<TfrmTlac>([this](TfrmTlac& tlac) {
        // The preview opens from inside the print window, so its handler is queued inside the
        // print window's handler.
        expect<report::PreviewWindow>([](report::PreviewWindow& preview) {
            auto* mail = preview.findChild<QAction*>(u"actionMail"_s);
            ASSERT_NE(mail, nullptr);
            // The ampersand marks the action's keyboard accelerator.
            EXPECT_EQ(mail->text(), u"Poslať e-&mailom"_s);
            mail->trigger();
            preview.reject();
        });
        tlac.btnNahlad->click();
    });
    key(Qt::Key_T);
    // The preview hands off the same subject and attachment as the print window's button.
    EXPECT_EQ(arguments.value(arguments.indexOf(u"--subject"_s) + 1), u"Reklamačný list č. 1"_s);
    EXPECT_TRUE(attached);
}

} // namespace

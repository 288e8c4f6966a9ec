// Orders: the filters, the entry form with its customer lookup, the stored
// workstation and type, the delete the database refuses, the archive view
// and printing through the report template.
#include "controls/date_edit.h"
#include "controls/kvo_button.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/time_edit.h"
#include "controls/validated_edit.h"
#include "framework/forms/lookup_field.h"
#include "framework/report/print_window.h"
#include "modules/addresses/entry_form.h"
#include "modules/addresses/list_window.h"
#include "modules/orders/entry_form.h"
#include "modules/orders/list_window.h"
#include "platform/computer_name.h"
#include "core/settings_store.h"
#include "tests/modules/module_fixture.h"

#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;
using modulestest::key;
using modulestest::type;

namespace {

// Every orders test starts with contacts 1 to 3: Adamec, Baláž and Čech, all in Žilina.
class Objednavky : public modulestest::ModuleFixture {
protected:
    Objednavky()
    {
        contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s, u"Čech Dušan"_s});
    }
};

TEST_F(Objednavky, ANewListShowsTheOpenStatesAndAChosenStateShowsExactlyThatState)
{
    // Orders get jedin = stav + 1, so the order in state 9 is jedin 10.
    for (int stav : {0, 1, 2, 3, 8, 9})
        order(stav + 1, 1, stav);
    auto list = openList<TfrmEObjednavky>();
    // State key 10 is the default filter for a new list.
    EXPECT_EQ(list->eStav->GetSKeyValue().toInt(), 10);
    EXPECT_EQ(keys(*list).size(), 5) << "states 0 to 8, not 9";
    // Order 10 carries state 9, which the default filter leaves out.
    EXPECT_FALSE(keys(*list).contains(10));

    for (int stav : {9, 0, 8}) {
        list->eStav->FindIt(stav);
        list->Refresh();
        // Each chosen state returns its one order. For example, state 8 gives order 9.
        ASSERT_EQ(keys(*list), QList<qint64>{stav + 1}) << "state " << stav;
        EXPECT_EQ(list->ibList->findField(u"STAV_HODNOTA"_s).value().toInt(), stav);
    }
    // X clears the filters: back to the open states.
    list->gr1->setFocus();
    key(Qt::Key_X);
    EXPECT_EQ(keys(*list).size(), 5);
}

TEST_F(Objednavky, FiltersByDateTypeDescriptionAndCustomer)
{
    order(1, 1, 0, u"oprava notebooku"_s, u"2024-03-04 23:59:59"_s, u"nejde displej"_s);
    order(2, 2, 0, u"montáž"_s, u"2024-03-05 00:01:00"_s, u"Displej a klávesnica"_s);
    order(3, 1, 2, u"oprava tlačiarne"_s, u"2024-03-06 12:00:00"_s, u"papier"_s);
    order(4, 3, 3, u"cenová ponuka, oprava"_s, u"2024-03-07 08:00:00"_s, u"ponuka"_s);
    auto list = openList<TfrmEObjednavky>();
    ASSERT_EQ(keys(*list).size(), 4);

    // Each case clears the filters, applies one setting, and compares the sorted keys with the
    // expected set.
    struct Case {
        const char* name;
        std::function<void()> set;
        QList<qint64> expected;
    } cases[] = {
        // The date is a day: the whole of 5 March counts, 4 March late evening does not.
        {"od dátumu", [&] { list->eOdDatumu->setDate(QDate(2024, 3, 5)); }, {2, 3, 4}},
        {"typ starting", [&] { list->eTyp->setEditText(u"oprava"_s); }, {1, 3}},
        {"popis containing", [&] { list->ePopis->setText(u"DISPLEJ"_s); }, {1, 2}},
        {"zákazník", [&] { list->eZakaznik->FindIt(1); }, {1, 3}},
        {"together", [&] {
             list->eOdDatumu->setDate(QDate(2024, 3, 5));
             list->eTyp->setEditText(u"oprava"_s);
         }, {3}},
    };
    for (const Case& c : cases) {
        // Clearing first keeps the previous case's setting from combining with the next one. All
        // four orders are in open states, so each case starts from all four.
        list->btnFilterZrusClick(false);
        c.set();
        list->Refresh();
        QList<qint64> got = keys(*list);
        // The list's own sort order is not what is being checked, so the keys are sorted before
        // comparing.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(Objednavky, DatesShowWithSecondsAndTheDescriptionOfTheCurrentRow)
{
    order(7, 2, 0, u"oprava"_s, u"2024-03-05 00:01:02"_s, u"prvý riadok\ndruhý riadok"_s);
    auto list = openList<TfrmEObjednavky>();
    const QModelIndex cell = list->gr1->model()->index(0, 0);
    // The first column shows the date with seconds, 00:01:02, in the day.month.year - time format.
    EXPECT_EQ(cell.data().toString(), u"05.03.2024 - 00:01:02"_s);
    EXPECT_EQ(list->eMemo->toPlainText(), u"prvý riadok\ndruhý riadok"_s);
    // ADRESAR shows contact 2's full name, and STAV shows the text of state 0.
    EXPECT_EQ(field(*list, u"ADRESAR"_s), u"Baláž Eva, Žilina"_s);
    EXPECT_EQ(field(*list, u"STAV"_s), u"nevybavená"_s);
}

TEST_F(Objednavky, AnUnknownCustomerTypedInTheFormIsAddedThroughTheAddressBookAndTaken)
{
    auto list = openList<TfrmEObjednavky>();
    // The name is 64 characters long. The address book keeps the first 50, as the checks below
    // show.
    const QString typed = u"Zákazník s veľmi dlhým menom, ktorý sa do adresára nezmestí celý"_s;  // 64
    qint64 newCustomer = 0;
    // Runs when P opens the order form. The address entry form queued second opens from inside the
    // Tab that leaves the unknown customer.
    expect<TfrmEObjednavkyPridaj>([&](TfrmEObjednavkyPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie objednávky"_s);
        EXPECT_TRUE(f.pnlDatum->isHidden());
        EXPECT_EQ(f.eDBStav->currentText(), u"nevybavená"_s);
        EXPECT_EQ(modulestest::focused(), f.eDBTyp);
        type(u"oprava"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBAdresar) << "the hidden date and time are skipped";
        type(typed);
        // The Yes is queued before the Tab that asks whether to add the missing entry.
        presenter.answer(mrYes);
        key(Qt::Key_Tab);
        // By this point the nested address form has already run and stored its RecordId in
        // newCustomer.
        EXPECT_EQ(newCustomer, scalar(u"select max(jedin) from adresar"_s).toLongLong());
        EXPECT_EQ(f.eDBAdresar->currentText(), typed.left(50));
        // The field names a row now: the next try moves on.
        key(Qt::Key_Tab);
        EXPECT_EQ(f.eDBAdresar->GetSKeyValue().toLongLong(), newCustomer);
        EXPECT_EQ(modulestest::focused(), f.eDBPopis);
        type(u"výmena klávesnice"_s);
        key(Qt::Key_F12);
    });
    expect<TfrmCAdresarPridaj>([&](TfrmCAdresarPridaj& c) {
        EXPECT_EQ(c.windowTitle(), u"Pridanie kontaktu"_s);
        EXPECT_EQ(c.eDBMeno->text(), typed.left(50));
        EXPECT_TRUE(c.btnDalsi->isHidden());
        key(Qt::Key_F12);
        newCustomer = c.RecordId;
    });
    key(Qt::Key_P);
    // The first message shown was the question about adding the missing entry.
    ASSERT_EQ(texts().value(0), u"Zadaný údaj sa nenachádza v číselníku!\r\n\r\nPridať nový záznam?"_s);
    ASSERT_GT(newCustomer, 0);
    EXPECT_EQ(scalar(u"select adresar from objednavky"_s).toLongLong(), newCustomer);
    EXPECT_EQ(scalar(u"select popis from objednavky"_s).toString(), u"výmena klávesnice"_s);
    EXPECT_EQ(field(*list, u"ADRESAR"_s), typed.left(50));
}

TEST_F(Objednavky, AnsweringNoOrLackingTheRightAddsNoCustomer)
{
    // With the right, answering No leaves one message, the question. Without the right, answering
    // Yes adds the rights refusal as a second message. Either way the address book keeps its three
    // contacts.
    for (bool right : {true, false}) {
        presenter.clear();
        // The fixture restores PristupovePrava when the test ends.
        PristupovePrava[ADRESAR_INSERT] = right;
        TfrmEObjednavkyPridaj form(db.db());
        form.ClearAll();
        activate(&form);
        // A required type left empty would speak up as the focus leaves it.
        form.eDBTyp->setEditText(u"oprava"_s);
        form.eDBAdresar->setFocus();
        type(u"Neznámy"_s);
        presenter.answer(right ? mrNo : mrYes);
        // Runs the lookup's not-found handling directly, without moving the focus.
        form.lookupAdresar->NotFound();
        EXPECT_EQ(presenter.count(), right ? 1 : 2);
        if (!right) {
            EXPECT_EQ(presenter.last().text, u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s);
        }
        EXPECT_EQ(scalar(u"select count(*) from adresar"_s).toInt(), 3);
        form.close();
    }
}

TEST_F(Objednavky, PickingFromTheAddressBookSetsTheCustomerAndMovesOn)
{
    TfrmEObjednavkyPridaj form(db.db());
    form.ClearAll();
    // Ctrl+Return below asks for a pick from the address book. The list opens with Tag 1 and shows
    // all three contacts.
    form.Tag = framework::emAdd;
    activate(&form);
    form.eDBTyp->setEditText(u"oprava"_s);
    form.eDBAdresar->setFocus();
    expect<TfrmCAdresar>([](TfrmCAdresar& list) {
        EXPECT_EQ(list.Tag, 1);
        EXPECT_EQ(keys(list), (QList<qint64>{1, 2, 3}));
        list.gr1->setFocus();
        // Two rows down from the first row is contact 3, Čech.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
    });
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.eDBAdresar->GetSKeyValue().toLongLong(), 3);
    EXPECT_EQ(form.eDBAdresar->currentText(), u"Čech Dušan, Žilina"_s);
    EXPECT_EQ(modulestest::focused(), form.eDBPopis);

    // Without the right to the address book the pick is refused.
    PristupovePrava[ADRESAR_SELECT] = false;
    form.btnDBAdresar->click();
    EXPECT_EQ(presenter.last().text, u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s);
    form.close();
}

TEST_F(Objednavky, EverySaveStoresTheWorkstationAndTheTypeCutToTheirColumns)
{
    order(1, 1, 2, u"oprava"_s);
    auto list = openList<TfrmEObjednavky>();
    ASSERT_TRUE(list->Locate(1));
    // O corrects the located order 1. Its form shows the panel with the stored date and the stored
    // workstation.
    expect<TfrmEObjednavkyPridaj>([](TfrmEObjednavkyPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Oprava objednávky"_s);
        EXPECT_FALSE(f.pnlDatum->isHidden());
        EXPECT_FALSE(f.eDBDatum->text().isEmpty());
        EXPECT_EQ(f.lblPC->text(), u"PC: PC-1"_s) << "the stored workstation while correcting";
        // 23 characters here, of which the column keeps 15: "SKLAD-VEDUCI-PR".
        f.ComputerName = u"SKLAD-VEDUCI-PRIZEMIE-2"_s;
        // The control lets 25 characters in; a longer text set otherwise is cut on saving.
        f.eDBTyp->setEditText(u"reklamácia u dodávateľa – záručná"_s);
        // Sets the state to 9 before saving with F12.
        f.eDBStav->FindIt(9);
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    // The saved workstation and type are cut to 15 and 25 characters, and state 9 is stored.
    EXPECT_EQ(scalar(u"select computer_name from objednavky where jedin=1"_s).toString(), u"SKLAD-VEDUCI-PR"_s);
    EXPECT_EQ(scalar(u"select typ from objednavky where jedin=1"_s).toString(),
              u"reklamácia u dodávateľa – záručná"_s.left(25));
    EXPECT_EQ(scalar(u"select stav from objednavky where jedin=1"_s).toInt(), 9);

    // P opens the form for a new order, labelled with this computer's name. Escape leaves without
    // saving.
    expect<TfrmEObjednavkyPridaj>([](TfrmEObjednavkyPridaj& f) {
        EXPECT_EQ(f.lblPC->text(), u"PC: "_s + platform::computerName()) << "this workstation while adding";
        key(Qt::Key_Escape);
    });
    key(Qt::Key_P);
}

TEST_F(Objednavky, TheFormRefusesAMissingCustomerTypeOrState)
{
    auto list = openList<TfrmEObjednavky>();
    // The focus starts on the type, so the typed text fills it while the customer stays empty.
    expect<TfrmEObjednavkyPridaj>([this](TfrmEObjednavkyPridaj& f) {
        type(u"oprava"_s);
        key(Qt::Key_F12);
        // Each F12 with one value missing shows message 1001 and moves the focus to the missing
        // field, checking the customer, then the type, then the state.
        EXPECT_EQ(modulestest::focused(), f.eDBAdresar) << "the customer is checked first";
        EXPECT_EQ(codes(), QList<long>{1001});
        f.eDBAdresar->FindIt(2);
        f.eDBTyp->setEditText(QString());
        key(Qt::Key_F12);
        EXPECT_EQ(modulestest::focused(), f.eDBTyp);
        EXPECT_EQ(codes(), (QList<long>{1001, 1001}));
        f.eDBTyp->setEditText(u"oprava"_s);
        f.eDBStav->Clear();
        key(Qt::Key_F12);
        EXPECT_EQ(modulestest::focused(), f.eDBStav);
        EXPECT_EQ(codes(), (QList<long>{1001, 1001, 1001}));
        f.eDBStav->FindIt(3);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    // Only the last F12 saves: customer 2, state 3, type "oprava". The date is filled in even
    // though its panel stays hidden while adding.
    EXPECT_EQ(scalar(u"select adresar||'|'||stav||'|'||typ from objednavky"_s).toString(), u"2|3|oprava"_s);
    EXPECT_EQ(scalar(u"select count(*) from objednavky where datum is not null"_s).toInt(), 1);
}

TEST_F(Objednavky, AnOpenOrderCannotBeDeletedAClosedOneCan)
{
    order(1, 1, 0);
    order(2, 1, 9);
    auto list = openList<TfrmEObjednavky>();
    // Clearing the state filter lets the state 9 order appear.
    list->eStav->Clear();
    list->Refresh();
    ASSERT_TRUE(list->Locate(1));
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    // The open order 1 survives a confirmed Delete, with message 2001 shown. F8 below removes the
    // closed order 2.
    EXPECT_EQ(codes(), QList<long>{2001});
    EXPECT_EQ(scalar(u"select count(*) from objednavky"_s).toInt(), 2);

    ASSERT_TRUE(list->Locate(2));
    presenter.answer(mrYes);
    key(Qt::Key_F8);
    EXPECT_EQ(keys(*list), QList<qint64>{1});
}

TEST_F(Objednavky, TheArchiveIsShownReadOnlyUnderItsOwnDateTitle)
{
    order(1, 1, 2);
    order(50, 2, 9, u"archív"_s, u"2021-06-01 10:00:00"_s, u"staré"_s, u"objednavky_archiv"_s);
    auto list = openList<TfrmEObjednavky>();
    list->eStav->Clear();
    // The first trigger switches to the archive table, where only order 50 exists.
    list->btnArchiv->trigger();
    EXPECT_EQ(keys(*list), QList<qint64>{50});
    EXPECT_EQ(list->gr1->model()->headerData(0, Qt::Horizontal).toString(), u"Dátum a čas zmeny"_s);
    // The customer and state titles sort the archive too, which has no
    // copies of those texts.
    auto sortBy = [&list](const QString& field) {
        for (int i = 0; i < list->gr1->ColumnCount(); ++i)
            if (list->gr1->Column(i)->FieldName == field)
                list->gr1->SetActiveTitleIndex(i + list->gr1->GetIndicatorOffset());
        list->gr1->DisplayGrid();
    };
    for (const QString& field : {u"ADRESAR"_s, u"STAV"_s}) {
        sortBy(field);
        EXPECT_EQ(keys(*list), QList<qint64>{50}) << field.toStdString();
    }
    EXPECT_TRUE(presenter.empty());
    // While the archive is shown, add, correct and delete are disabled.
    EXPECT_FALSE(list->btnPridaj->isEnabled());
    EXPECT_FALSE(list->btnOprav->isEnabled());
    EXPECT_FALSE(list->btnVymaz->isEnabled());
    // Nothing opens and nothing is asked: any window or message would fail the test.
    list->gr1->setFocus();
    for (int k : {Qt::Key_P, Qt::Key_O, Qt::Key_Delete, Qt::Key_Return})
        key(k);
    EXPECT_TRUE(presenter.empty());

    // The second trigger returns to the live orders, with only order 1 open.
    list->btnArchiv->trigger();
    EXPECT_EQ(keys(*list), QList<qint64>{1});
    for (const QString& field : {u"ADRESAR"_s, u"STAV"_s}) {
        sortBy(field);
        EXPECT_EQ(keys(*list), QList<qint64>{1}) << field.toStdString();
    }
    // After sorting by the date, the first column title reads the adding time again, and the
    // buttons are enabled.
    sortBy(u"DATUM"_s);
    EXPECT_EQ(list->gr1->model()->headerData(0, Qt::Horizontal).toString(), u"Dátum a čas pridania"_s);
    EXPECT_TRUE(list->btnPridaj->isEnabled());
    EXPECT_TRUE(list->btnVymaz->isEnabled());
}

// The customer and state titles sort by copies the database keeps on each
// order: whatever another workstation changes, every copy equals the text
// the list shows.
TEST_F(Objednavky, TheSortedCopiesOfTheJoinedTextsFollowOtherWorkstationsChanges)
{
    // For each order it lists jedin, the stored customer copy and the stored state copy, with "-"
    // for null. " differs" is appended when a copy no longer equals the joined text. "is not
    // distinct from" counts two nulls as equal, so order 2, which has no customer, still matches.
    const QString copies = u"select list(a.jedin || ':' || coalesce(a.adresar_nazov, '-') || '/' || "
                           "coalesce(a.stav_text, '-') || iif(a.adresar_nazov is not distinct from b.nazov_uplny "
                           "and a.stav_text is not distinct from c.text, cast('' as varchar(8)), ' differs'), '; ') "
                           "from (select * from objednavky order by jedin) a "
                           "left join adresar b on b.jedin=a.adresar "
                           "left join ponuky c on c.cislo=a.stav and c.zaradenie='stav'"_s;
    struct Step {
        const char* sql;
        const char* copies;
    } steps[] = {
        {"insert into objednavky (jedin, adresar, stav, typ) values (1, 1, 0, 'oprava')",
         "1:Adamec Jozef, Žilina/nevybavená"},
        {"insert into objednavky (jedin, adresar, stav, typ) values (2, null, 1, 'oprava')",
         "1:Adamec Jozef, Žilina/nevybavená; 2:-/priebežná"},
        {"update objednavky set adresar=2, stav=9 where jedin=1", "1:Baláž Eva, Žilina/vybavená; 2:-/priebežná"},
        {"update adresar set nazov_uplny='Baláž Eva, Nitra' where jedin=2", "1:Baláž Eva, Nitra/vybavená; 2:-/priebežná"},
        {"update ponuky set text='uzavretá' where zaradenie='stav' and cislo=9", "1:Baláž Eva, Nitra/uzavretá; 2:-/priebežná"},
        // The same code in another value list leaves the orders.
        {"update ponuky set text='iná' where zaradenie='stav_servisu' and cislo=1", "1:Baláž Eva, Nitra/uzavretá; 2:-/priebežná"},
        {"update ponuky set cislo=19 where zaradenie='stav' and cislo=9", "1:Baláž Eva, Nitra/-; 2:-/priebežná"},
        {"update ponuky set cislo=9 where zaradenie='stav' and cislo=19", "1:Baláž Eva, Nitra/uzavretá; 2:-/priebežná"},
    };
    // Each statement is committed on another workstation's connection. The copies are then read
    // back on the fixture's own connection.
    for (const Step& s : steps) {
        elsewhere(QString::fromUtf8(s.sql));
        EXPECT_EQ(scalar(copies).toString(), QString::fromUtf8(s.copies)) << s.sql;
    }
}

// Sorted by the state, both ways, the list shows exactly the orders of the
// chosen states, one whose state has no text among them.
TEST_F(Objednavky, SortedByStateTheFilterKeepsItsOrdersInTextOrder)
{
    order(1, 1, 0);
    order(2, 1, 1);
    order(3, 1, 9);
    order(4, 1, 5); // no text for this code
    auto list = openList<TfrmEObjednavky>();
    // Makes the STAV column the sorted one before the cases run.
    for (int i = 0; i < list->gr1->ColumnCount(); ++i)
        if (list->gr1->Column(i)->FieldName == u"STAV"_s)
            list->gr1->SetActiveTitleIndex(i + list->gr1->GetIndicatorOffset());
    struct Case {
        int stav; // 10: every open state
        const char* smer;
        QList<qint64> keys;
    } cases[] = {
        {10, " ASC", {4, 1, 2}}, {10, " DESC", {2, 1, 4}}, {9, " ASC", {3}}, {9, " DESC", {3}}, {0, " DESC", {1}},
    };
    for (const Case& c : cases) {
        list->eStav->FindIt(c.stav);
        // The direction is set directly, and DisplayGrid reruns the query with it.
        list->Smer = QString::fromUtf8(c.smer);
        list->gr1->DisplayGrid();
        EXPECT_EQ(keys(*list), c.keys) << c.stav << c.smer;
    }
}

TEST_F(Objednavky, DirectionSettingStartsDescending)
{
    for (int i = 1; i <= 3; ++i)
        order(i, 1, 0, u"oprava"_s, u"2024-03-0%1 10:00:00"_s.arg(i));
    for (bool desc : {false, true}) {
        ProgramSettings.OBJEDNAVKY_DESC = desc;
        auto list = openList<TfrmEObjednavky>();
        // The orders fall on 1, 2 and 3 March. The setting chooses the starting direction, and A
        // reverses it.
        EXPECT_EQ(keys(*list), desc ? (QList<qint64>{3, 2, 1}) : (QList<qint64>{1, 2, 3}));
        key(Qt::Key_A);
        EXPECT_EQ(keys(*list), desc ? (QList<qint64>{1, 2, 3}) : (QList<qint64>{3, 2, 1}));
    }
    // The fixture restores PristupovePrava and ProgramConfig but not ProgramSettings, so the
    // setting is reset here.
    ProgramSettings.OBJEDNAVKY_DESC = false;
}

// Printing through the print window and the default template, into a PDF
// read back as text.
class ObjednavkyTlac : public Objednavky {
protected:
    // The print window's "Náhľad pred tlačou", exported to a PDF instead of shown.
    void expectPrint()
    {
        // Records the report title, then prepares the report from its template and exports it to
        // pdf. accept() closes the window as printed.
        expect<TfrmTlac>([this](TfrmTlac& tlac) {
            titles << tlac.frReport1.title;
            tlac.LoadReport();
            QString error;
            const auto prepared = tlac.frReport1.prepare(&error);
            ASSERT_TRUE(prepared) << error.toStdString();
            EXPECT_TRUE(prepared->exportTo(report::ExportFormat::Pdf, pdf, &error)) << error.toStdString();
            tlac.accept();
        });
    }

    QString pdfText() const { return ModuleFixture::pdfText(pdf); }

    // The one export path that pdfText reads back after each print.
    const QString pdf = tempPath(u"objednavky.pdf"_s);
    QStringList titles;
};

TEST_F(ObjednavkyTlac, PrintsTheMarkedOrElseAllRowsOfTheViewWithTitleAndPages)
{
    order(11, 1, 2, u"montáž"_s, u"2024-03-05 08:30:00"_s, u"strecha"_s);
    order(12, 2, 3, u"servis"_s, {}, u"klávesnica"_s);
    order(13, 3, 9, u"vybavené"_s);
    auto list = openList<TfrmEObjednavky>();
    expectPrint();
    // With nothing marked, T prints every row of the view. Order 13, in state 9, is outside the
    // default filter.
    key(Qt::Key_T);
    EXPECT_EQ(titles, QStringList{u"Tlač objednávok"_s});
    QString text = pdfText();
    for (const QString& s : {u"Tlač objednávok"_s, u"montáž"_s, u"Adamec Jozef, Žilina"_s,
                             u"servis"_s, u"klávesnica"_s, u"pripravená na odber"_s, u"05.03.2024"_s,
                             u"Strana 1 z 1"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"vybavené"_s)) << "state 9 is not in the view";

    // Marked rows only.
    activate(list.get());
    list->gr1->setFocus();
    ASSERT_TRUE(list->Locate(12));
    // Space marks order 12, so the second print holds only that row.
    key(Qt::Key_Space);
    expectPrint();
    key(Qt::Key_T);
    text = pdfText();
    EXPECT_TRUE(text.contains(u"servis"_s));
    EXPECT_FALSE(text.contains(u"montáž"_s));
}

// A memo three pages long goes on over the pages to its last line, and the
// next order follows it.
TEST_F(ObjednavkyTlac, AMemoLongerThanAPageIsPrintedWhole)
{
    QStringList lines;
    // Zero-padded numbers (001 to 180) plus the trailing space in the search make each line's text
    // unique. "Riadok 1 " can never match inside "Riadok 100".
    for (int i = 1; i <= 180; ++i)
        lines << u"Riadok %1 dlhej poznámky k objednávke"_s.arg(i, 3, 10, QLatin1Char('0'));
    lines << u"Posledný riadok poznámky"_s;
    order(1, 1, 2, u"montáž"_s, u"2024-03-05 08:30:00"_s, lines.join(u'\n'));
    order(2, 2, 2, u"servis"_s, u"2024-03-06 08:30:00"_s, u"krátka"_s);
    auto list = openList<TfrmEObjednavky>();
    expectPrint();
    key(Qt::Key_T);
    const QString text = pdfText();
    // pdftotext separates pages with form feeds, so counting them gives the page count.
    const int pages = int(text.count(u'\f'));
    EXPECT_GE(pages, 4) << text.toStdString();
    qsizetype at = 0;
    for (int i = 1; i <= 180; ++i) {
        const qsizetype next = text.indexOf(u"Riadok %1 "_s.arg(i, 3, 10, QLatin1Char('0')), at);
        // indexOf returns -1 for a missing line. Requiring a position at or after the previous
        // line catches both a lost line and one out of order.
        ASSERT_GT(next, at - 1) << "line " << i << " lost or out of order";
        EXPECT_EQ(text.count(u"Riadok %1 "_s.arg(i, 3, 10, QLatin1Char('0'))), 1) << "line " << i << " printed once";
        at = next;
    }
    const qsizetype last = text.indexOf(u"Posledný riadok poznámky"_s);
    EXPECT_GT(last, at);
    EXPECT_GT(text.indexOf(u"krátka"_s), last) << "the next order after the whole memo";
    // The last page's footer states the total page count, for example "Strana 4 z 4".
    EXPECT_TRUE(text.contains(u"Strana %1 z %1"_s.arg(pages)));
}

TEST_F(ObjednavkyTlac, TheArchiveViewPrintsArchiveRows)
{
    order(1, 1, 2, u"živá"_s);
    // Both orders have jedin 1 but live in different tables. Only the archive row may be printed.
    order(1, 2, 9, u"archivovaná"_s, u"2020-01-02 03:04:05"_s, u"z archívu"_s, u"objednavky_archiv"_s);
    auto list = openList<TfrmEObjednavky>();
    list->eStav->Clear();
    list->btnArchiv->trigger();
    expectPrint();
    key(Qt::Key_T);
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(u"archivovaná"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Baláž Eva"_s));
    EXPECT_FALSE(text.contains(u"živá"_s));
}

} // namespace

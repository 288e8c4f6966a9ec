// Service: the list's filters with "not returned" at start, the state colours
// and struck-through customers, the two memos, the entry form's defaults and
// day count, the return date kept only while ticked, the checks, a row held
// or removed by another workstation, and the service sheet printed.
#include "controls/check_box.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "core/settings_store.h"
#include "framework/report/print_window.h"
#include "modules/cases/case_fields.h"
#include "modules/service/entry_form.h"
#include "modules/service/list_window.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "tests/modules/module_fixture.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>

using namespace Qt::StringLiterals;
using modulestest::key;
using modulestest::type;

namespace {

// One row for job() to insert. Braced lists fill the fields in order: {jedin, adresar, stav,
// vratene, predmet, datum, popis, poznamka}. The first three have no default, so every test gives
// them. A nonzero vratene also gives the row a return date of 2024-03-20.
struct Job {
    int jedin;
    int adresar;
    int stav;
    int vratene = 0;
    QString predmet = u"Notebook"_s;
    QString datum = u"2024-03-05"_s;
    QString popis = u"nejde zapnúť"_s;
    QString poznamka = u"volať po 16:00"_s;
};

class Servis : public modulestest::ModuleFixture {
protected:
    Servis()
    {
        // The three contacts are the customers a job's adresar points at, in the order given. For
        // example, job 2 with adresar 2 prints as "Baláž Eva".
        contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s, u"Čech Dušan"_s});
        // The tests change ProgramSettings (SERVIS_DESC, SERVIS_DATUM_PREDPOKLADANY,
        // SERVIS_VYROBOK_COMBO). The copy is put back in the destructor so no setting carries over
        // into the next test.
        m_settings = ProgramSettings;
    }
    ~Servis() override { ProgramSettings = m_settings; }

    // QString::arg fills the lowest placeholder left each time. So jedin fills both %1 (the key
    // and 'SN-<jedin>'), datum fills both %2 (date and expected date), and the three-string arg
    // fills %4, %5 and %6. typ is always 1 and prislusenstvo is always 'taška'.
    void job(const Job& j)
    {
        exec(u"insert into servis (jedin, datum, adresar, typ, predmet, cislo, popis, poznamka, stav, "
             "vratene_zakaznikovi, datum_vratenia, prislusenstvo, datum_predpokladany) values "
             "(%1, '%2', %3, 1, '%4', 'SN-%1', '%5', '%6', %7, %8, %9, 'taška', '%2')"_s
                 .arg(j.jedin)
                 .arg(j.datum)
                 .arg(j.adresar)
                 .arg(j.predmet, j.popis, j.poznamka)
                 .arg(j.stav)
                 .arg(j.vratene)
                 .arg(j.vratene ? u"'2024-03-20'"_s : u"null"_s));
        // Moves the generator past the hand-picked keys, so a job added through the form gets a
        // key above 100 and cannot clash with them.
        exec(u"set generator servis_id to 100"_s);
    }

    // Returns a single value as text. Checks that cover several columns join them with '|' in SQL
    // and compare one string.
    QString stored(const QString& sql) { return scalar(sql).toString(); }


private:
    TProgramSettings m_settings;
};

TEST_F(Servis, ANewListShowsJobsNotReturnedAndTheFiltersNarrowIt)
{
    // Fields are {jedin, adresar, stav, vratene}. Jobs 3 and 5 are returned; the others are not.
    job({1, 1, 0});
    job({2, 2, 1});
    job({3, 1, 2, 1});
    job({4, 3, 4});
    job({5, 1, 1, 1});
    auto list = openList<TfrmEServis>();
    EXPECT_EQ(list->windowTitle(), u"Evidencia servisu"_s);
    EXPECT_EQ(list->eStavVratenia->currentText(), u"nebol vrátený"_s);
    // The default "nebol vrátený" filter leaves out jobs 3 and 5 because their vratene is 1.
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 2, 4}));

    struct Case {
        const char* name;
        std::function<void()> set;
        QList<qint64> expected;
    } cases[] = {
        {"stav opravené", [&] { list->eStav->FindIt(1); }, {2}},
        {"vrátené", [&] { list->eStavVratenia->FindIt(1); }, {3, 5}},
        {"all return states", [&] { list->eStavVratenia->Clear(); }, {1, 2, 3, 4, 5}},
        {"zákazník", [&] { list->eZakaznik->FindIt(1); }, {1}},
        {"zákazník, vrátené, opravené", [&] {
             list->eZakaznik->FindIt(1);
             list->eStavVratenia->FindIt(1);
             list->eStav->FindIt(1);
         }, {5}},
    };
    // Each case starts from cleared filters, so cases never build on each other. For example,
    // "stav opravené" keeps job 2 but not job 5, because the not-returned filter is back after the
    // clear.
    for (const Case& c : cases) {
        list->btnFilterZrusClick(false);
        c.set();
        list->Refresh();
        EXPECT_EQ(keys(*list), c.expected) << c.name;
    }
    // X on the grid: back to what a new list shows.
    list->gr1->setFocus();
    // X on the grid puts the filters back to a new list's state. That includes the not-returned
    // filter, which the last case had changed.
    key(Qt::Key_X);
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 2, 4}));
    EXPECT_TRUE(list->eStav->currentText().isEmpty());
    EXPECT_TRUE(list->eZakaznik->currentText().isEmpty());
}

TEST_F(Servis, ColumnsSortByTheirOwnTextAndTheDirectionSettingStartsDescending)
{
    job({1, 1, 0, 0, u"Tlačiareň"_s});
    job({2, 2, 0, 0, u"Bicykel"_s});
    job({3, 3, 0, 0, u"Mobil"_s});
    // SERVIS_DESC only sets the starting direction of the key order. A new list is opened for each
    // value so the setting is read again.
    for (bool desc : {false, true}) {
        ProgramSettings.SERVIS_DESC = desc;
        auto list = openList<TfrmEServis>();
        EXPECT_EQ(keys(*list), desc ? (QList<qint64>{3, 2, 1}) : (QList<qint64>{1, 2, 3}));
    }
    ProgramSettings.SERVIS_DESC = false;
    auto list = openList<TfrmEServis>();
    // Ctrl+Right four times: from "Číslo" to "Výrobok".
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Right, Qt::ControlModifier);
    list->Refresh();
    // Sorted by predmet: Bicykel (2), Mobil (3), Tlačiareň (1).
    EXPECT_EQ(keys(*list), (QList<qint64>{2, 3, 1}));
}

TEST_F(Servis, StateCellsAreColouredAndReturnedCustomersStruckThrough)
{
    job({1, 1, 0});
    job({2, 2, 1});
    job({3, 3, 2});
    job({4, 1, 4, 1});
    auto list = openList<TfrmEServis>();
    // Clearing the return filter brings the returned job 4 into the list, so its struck-through
    // customer can be checked.
    list->eStavVratenia->Clear();
    list->Refresh();
    ASSERT_EQ(keys(*list), (QList<qint64>{1, 2, 3, 4}));
    // Columns are found by field name, so the checks do not depend on the column order.
    const int stav = list->gr1->GetColumnIndex(u"STAV"_s);
    const int adresar = list->gr1->GetColumnIndex(u"ADRESAR"_s);
    // Reads the style the grid works out for a cell, without painting anything.
    auto style = [&](int row, int column) {
        TCellStyle s;
        list->gr1->GetCellStyle(row, column, s);
        return s;
    };
    const QColor red(255, 0, 0), green(0, 255, 0);
    // Row 0 is job 1, state 0. It is also the current row, yet its state cell keeps the red
    // background and the normal text colour.
    EXPECT_EQ(style(0, stav).background, red);
    EXPECT_EQ(style(0, stav).text, list->gr1->palette().color(QPalette::Text)) << "the current row too";
    EXPECT_EQ(style(1, stav).background, green);
    // State 2 gets no colour of its own. Its cell matches the customer cell of the same row.
    EXPECT_NE(style(2, stav).background, red);
    EXPECT_NE(style(2, stav).background, green);
    EXPECT_EQ(style(2, stav).background, style(2, adresar).background) << "state 2: the row's own colour";
    EXPECT_FALSE(style(0, adresar).font.strikeOut());
    // Job 4 is returned, so only its customer cell is struck through; its state cell is not.
    EXPECT_TRUE(style(3, adresar).font.strikeOut());
    EXPECT_FALSE(style(3, stav).font.strikeOut());

    // What is painted: the middle of the state cell of the green row.
    list->resize(1100, 600);
    QApplication::processEvents();
    const QRect cell = list->gr1->visualRect(list->gr1->model()->index(1, stav));
    ASSERT_TRUE(cell.isValid());
    const QImage picture = list->gr1->viewport()->grab().toImage();
    // Reads one painted pixel three pixels in from the cell's right edge, at mid-height. This
    // checks what is actually drawn, not only the computed style.
    EXPECT_EQ(QColor(picture.pixel(cell.right() - 3, cell.center().y())), green);
}

TEST_F(Servis, TheFaultAndTheNoteOfTheCurrentJobShowSideBySide)
{
    job({1, 1, 0, 0, u"Notebook"_s, u"2024-03-05"_s, u"displej bliká"_s, u"záruka do 2025"_s});
    job({2, 2, 0, 0, u"Mobil"_s, u"2024-03-06"_s, u"rozbité sklo"_s, u""_s});
    auto list = openList<TfrmEServis>();
    // The single memo stays hidden. The fault and the note each show in their own group box.
    EXPECT_FALSE(list->eMemo->isVisible());
    EXPECT_EQ(list->ePopis->toPlainText(), u"displej bliká"_s);
    EXPECT_EQ(list->ePoznamka->toPlainText(), u"záruka do 2025"_s);
    EXPECT_EQ(qobject_cast<QGroupBox*>(list->ePopis->parentWidget())->title(), u" Popis závady: "_s);
    EXPECT_EQ(qobject_cast<QGroupBox*>(list->ePoznamka->parentWidget())->title(), u" Poznámka: "_s);
    // Moving to job 2 refills both memos. Its empty note must leave the note memo empty, not
    // holding job 1's text.
    key(Qt::Key_Down);
    EXPECT_EQ(list->ePopis->toPlainText(), u"rozbité sklo"_s);
    EXPECT_TRUE(list->ePoznamka->toPlainText().isEmpty());
    // An empty result empties both.
    list->eStav->FindIt(4);
    list->Refresh();
    EXPECT_TRUE(keys(*list).isEmpty());
    EXPECT_TRUE(list->ePopis->toPlainText().isEmpty());
    EXPECT_TRUE(list->ePoznamka->toPlainText().isEmpty());
}

TEST_F(Servis, ANewJobTypedWithTheKeyboardStartsFromTheDefaultsAndIsStored)
{
    // With 7, a new job's expected date starts a week after today. With the combo setting, the
    // product field becomes a drop-down list.
    ProgramSettings.SERVIS_DATUM_PREDPOKLADANY = 7;
    ProgramSettings.SERVIS_VYROBOK_COMBO = true;
    auto list = openList<TfrmEServis>();
    // The handler is registered before P opens the form and runs once the form is shown.
    expect<TfrmEServisPridaj>([&](TfrmEServisPridaj& f) {
        const QDate today = QDate::currentDate();
        EXPECT_EQ(f.windowTitle(), u"Pridanie servisu"_s);
        EXPECT_EQ(f.eDBDatum->Date().toDate(), today);
        EXPECT_EQ(f.eDBDatumPredpokladany->Date().toDate(), today.addDays(7));
        EXPECT_EQ(f.lblPocetDni->text(), u"Predpokladaný počet dní opravy: 7"_s);
        EXPECT_EQ(f.eDBStav->currentText(), u"neopravené"_s);
        EXPECT_FALSE(f.chkVrateneZakaznikovi->isChecked());
        EXPECT_TRUE(f.eDBDatumVratenia->isHidden());
        EXPECT_TRUE(f.eDBPredmet->DropDownList);
        EXPECT_EQ(modulestest::focused(), f.eDBDatum);

        // Dates are typed as digits only: 28.02.2011. The expected date 07.03.2011 that follows is
        // 7 days later.
        type(u"28022011"_s);
        key(Qt::Key_Tab);
        type(u"07032011"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(f.lblPocetDni->text(), u"Predpokladaný počet dní opravy: 7"_s);
        EXPECT_EQ(modulestest::focused(), f.eDBTyp);
        type(u"pozáručná"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBAdresar);
        // Picks customer 2, which is stored as adresar 2 below.
        f.eDBAdresar->FindIt(2);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBPredmet);
        // Single and double quotes go in unchanged and are read back exactly in the predmet check.
        type(u"Práčka \"Whirlpool\" 7'kg"_s);
        key(Qt::Key_Tab);
        type(u"hadica"_s);
        key(Qt::Key_Tab);
        type(u"WP-77"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBPopis);
        type(u"netočí bubon"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBPoznamka);
        type(u"zavolať"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBStav);
        // Tabbing past the state keeps the default "neopravené", which is stored as 0.
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.chkVrateneZakaznikovi);
        key(Qt::Key_Tab);
        EXPECT_NE(modulestest::focused(), f.eDBDatumVratenia) << "the hidden return date is skipped";
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    // An empty presenter means the save showed no message. On failure the collected texts are
    // printed.
    EXPECT_TRUE(presenter.empty()) << texts().join(u" | "_s).toStdString();
    // "pozáručná" is stored as typ 2. The return flag is 0 and the return date is null because the
    // box was never ticked.
    EXPECT_EQ(stored(u"select datum||'|'||datum_predpokladany||'|'||typ||'|'||adresar||'|'||stav||'|'||"
                     "vratene_zakaznikovi||'|'||coalesce(datum_vratenia, 'null') from servis"_s),
              u"2011-02-28|2011-03-07|2|2|0|0|null"_s);
    EXPECT_EQ(stored(u"select predmet||'|'||prislusenstvo||'|'||cislo from servis"_s),
              u"Práčka \"Whirlpool\" 7'kg|hadica|WP-77"_s);
    EXPECT_EQ(stored(u"select popis from servis"_s), u"netočí bubon"_s);
    EXPECT_EQ(stored(u"select poznamka from servis"_s), u"zavolať"_s);
    EXPECT_EQ(list->CurrentKey(), scalar(u"select jedin from servis"_s)) << "the new job is the current row";
    // zmenene is filled when the row is inserted.
    EXPECT_FALSE(scalar(u"select zmenene from servis"_s).isNull());
}

TEST_F(Servis, TheDayCountFollowsBothDatesAndTheProductFieldFollowsItsSetting)
{
    struct Case {
        const char* datum;
        const char* predpokladany;
        const char* label;
    } cases[] = {
        {"28022011", "07032011", "Predpokladaný počet dní opravy: 7"},
        {"05032024", "05032024", "Predpokladaný počet dní opravy: 0"},
        {"29022024", "01032024", "Predpokladaný počet dní opravy: 1"},
    };
    ProgramSettings.SERVIS_VYROBOK_COMBO = false;
    // The form is built straight on the database connection. ClearAll sets it up as a new entry
    // before it is shown.
    TfrmEServisPridaj f(db.db());
    f.ClearAll();
    activate(&f);
    EXPECT_FALSE(f.eDBPredmet->DropDownList) << "a plain text field";
    EXPECT_FALSE(f.eDBPredmet->SAutoAppend());
    EXPECT_TRUE(f.lblPocetDni->isVisible()) << "always shown";
    // A required type left empty would speak up as the focus leaves it.
    f.eDBTyp->FindIt(1);
    for (const Case& c : cases) {
        // Focus goes back to the date field each time, so every case types both dates in the same
        // order.
        f.eDBDatum->setFocus();
        type(QString::fromLatin1(c.datum));
        key(Qt::Key_Tab);
        type(QString::fromLatin1(c.predpokladany));
        key(Qt::Key_Tab);
        // Worked counts: 05.03.2024 to itself gives 0, and 29.02.2024 to 01.03.2024 gives 1 across
        // the leap day.
        EXPECT_EQ(f.lblPocetDni->text().toStdString(), c.label) << c.datum;
    }
    f.close();
}

TEST_F(Servis, TheReturnDateIsStoredOnlyWhileTickedAndUntickingClearsIt)
{
    job({1, 1, 1});
    auto list = openList<TfrmEServis>();
    expect<TfrmEServisPridaj>([](TfrmEServisPridaj& f) {
        // O opens the current job for editing, hence the "Oprava servisu" title.
        EXPECT_EQ(f.windowTitle(), u"Oprava servisu"_s);
        EXPECT_TRUE(f.eDBDatumVratenia->isHidden());
        f.chkVrateneZakaznikovi->setFocus();
        // Ticking the box shows the return date and fills it with today.
        key(Qt::Key_Space);
        EXPECT_FALSE(f.eDBDatumVratenia->isHidden());
        EXPECT_EQ(f.eDBDatumVratenia->Date().toDate(), QDate::currentDate());
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.eDBDatumVratenia);
        type(u"20032024"_s);
        key(Qt::Key_Tab);
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    EXPECT_EQ(stored(u"select vratene_zakaznikovi||'|'||datum_vratenia from servis"_s), u"1|2024-03-20"_s);
    // The saved job is now returned, so the default not-returned filter hides it.
    EXPECT_TRUE(keys(*list).isEmpty()) << "a returned job leaves the default view";

    // Switches to returned jobs so the same row can be opened again.
    list->eStavVratenia->FindIt(1);
    list->Refresh();
    expect<TfrmEServisPridaj>([](TfrmEServisPridaj& f) {
        EXPECT_TRUE(f.chkVrateneZakaznikovi->isChecked());
        EXPECT_FALSE(f.eDBDatumVratenia->isHidden());
        EXPECT_EQ(f.eDBDatumVratenia->Date().toDate(), QDate(2024, 3, 20));
        f.chkVrateneZakaznikovi->setFocus();
        // Unticking hides the date. The save below then stores it as null and the flag as 0.
        key(Qt::Key_Space);
        EXPECT_TRUE(f.eDBDatumVratenia->isHidden());
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    EXPECT_EQ(stored(u"select vratene_zakaznikovi||'|'||coalesce(datum_vratenia, 'null') from servis"_s),
              u"0|null"_s);
}

TEST_F(Servis, TheChecksGoInTheirOrderAndNothingIsWrittenUntilTheyPass)
{
    auto list = openList<TfrmEServis>();
    expect<TfrmEServisPridaj>([this](TfrmEServisPridaj& f) {
        // Each step fills what the last check asked for; the next empty one speaks.
        struct Step {
            QWidget* expected;
            std::function<void()> fill;
        } steps[] = {
            {f.eDBAdresar, [&] { f.eDBAdresar->FindIt(3); }},
            {f.eDBDatum, [&] { f.eDBDatum->setDate(QDate(2024, 4, 2)); }},
            {f.eDBStav, [&] { f.eDBStav->FindIt(2); }},
            {f.eDBTyp, [&] { f.eDBTyp->FindIt(1); }},
            {f.eDBDatumPredpokladany, [&] { f.eDBDatumPredpokladany->setDate(QDate(2024, 4, 9)); }},
            {f.eDBPredmet, [&] { f.eDBPredmet->setEditText(u"Mobil"_s); }},
        };
        // Clearing the date, expected date and state removes the new form's defaults, so every
        // check fails at the start. Focus sits on the fault memo.
        f.eDBPopis->setFocus();
        f.eDBDatum->Clear();
        f.eDBDatumPredpokladany->Clear();
        f.eDBStav->Clear();
        // The presenter is never cleared, so after n failed saves it holds exactly n messages.
        int count = 0;
        for (const Step& s : steps) {
            // From a field without checks of its own, so only the form's check speaks.
            f.eDBPopis->setFocus();
            key(Qt::Key_F12);
            EXPECT_EQ(modulestest::focused(), s.expected) << "step " << count;
            EXPECT_EQ(presenter.count(), ++count) << "one message per failed check";
            // Nothing is inserted while any check fails.
            EXPECT_EQ(scalar(u"select count(*) from servis"_s).toInt(), 0);
            s.fill();
        }
        // All six fields are now filled, so this save passes.
        f.eDBPopis->setFocus();
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    EXPECT_EQ(stored(u"select adresar||'|'||datum||'|'||stav||'|'||typ||'|'||predmet from servis"_s),
              u"3|2024-04-02|2|1|Mobil"_s);
}

// A job's expected and return dates cannot be before its date; service has
// no legal limit, so a late expected date is simply taken. The serial number
// is stored without the blanks around it.
TEST_F(Servis, ContradictingDatesAreRefusedWithBothNamedAndTheSerialNumberIsTrimmed)
{
    // code is the one message a failed save must raise. Zero means the save must succeed and the
    // form must close.
    const struct {
        const char* name;
        QDate expected;
        QDate returned;
        long code;
    } cases[] = {
        {"expected_before_the_date", QDate(2024, 3, 30), {}, 1070},
        {"returned_before_the_date", QDate(2024, 4, 9), QDate(2024, 4, 1), 1071},
        {"late_but_no_legal_limit", QDate(2025, 4, 2), QDate(2024, 4, 2), 0},
    };
    auto list = openList<TfrmEServis>();
    for (const auto& c : cases) {
        // Each case starts with no messages, so codes() holds only that case's message.
        presenter.clear();
        expect<TfrmEServisPridaj>([&](TfrmEServisPridaj& f) {
            f.eDBAdresar->FindIt(1);
            f.eDBTyp->FindIt(1);
            f.eDBPredmet->setEditText(u"Mobil"_s);
            f.eDBDatum->setDate(QDate(2024, 4, 2));
            f.eDBDatumPredpokladany->setDate(c.expected);
            if (c.returned.isValid()) {
                f.chkVrateneZakaznikovi->setChecked(true);
                f.eDBDatumVratenia->setDate(c.returned);
            }
            f.eDBCislo->setFocus();
            // The blanks around the typed serial number are stripped before storing, giving
            // "SN-S1".
            type(u"  SN-S1 "_s);
            key(Qt::Key_F12);
            // On success the form closes by itself, so there is nothing left to check or close.
            if (!c.code)
                return;
            EXPECT_TRUE(f.isVisible()) << c.name;
            EXPECT_EQ(codes(), QList<long>{c.code}) << c.name;
            // The message names the job's date, 02.04.2024.
            EXPECT_TRUE(presenter.last().text.contains(u"02.04.2024"_s)) << presenter.last().text.toStdString();
            // Leaves without saving, so a refused case leaves no row behind.
            f.btnNezapis->click();
        });
        key(Qt::Key_P);
    }
    // Only the third case, whose expected date is a year late, was stored.
    EXPECT_EQ(stored(u"select count(*) from servis"_s), u"1"_s);
    EXPECT_EQ(stored(u"select cislo||'|'||datum_predpokladany from servis"_s), u"SN-S1|2025-04-02"_s);
    EXPECT_TRUE(presenter.empty());
}

TEST_F(Servis, TextsOutsideTheDatabaseCharacterSetAreRefusedAndNothingIsSubstituted)
{
    job({1, 1, 0});
    auto list = openList<TfrmEServis>();
    expect<TfrmEServisPridaj>([](TfrmEServisPridaj& f) {
        // The memo takes the smiley out again at once and names it.
        f.eDBPopis->setPlainText(u"displej 🙂 a ‰, 'x' \"y\""_s);
        QApplication::processEvents();
        // The smiley is removed at once. The per mille sign and the quotes stay.
        EXPECT_EQ(f.eDBPopis->toPlainText(), u"displej  a ‰, 'x' \"y\""_s);
        // Put past the typing guard: the save refuses it and the form stays.
        f.eDBCislo->setText(u"SN-Ω"_s);
        key(Qt::Key_F12);
        EXPECT_TRUE(f.isVisible());
        f.eDBCislo->setText(u"SN-1"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    // One 1045 comes from the memo dropping the smiley and one from the refused save with "SN-Ω".
    EXPECT_EQ(codes(), (QList<long>{1045, 1045}));
    // Windows-1250 holds the per mille sign and the quotes.
    EXPECT_EQ(stored(u"select popis||'|'||cislo from servis"_s), u"displej  a ‰, 'x' \"y\"|SN-1"_s);
}

TEST_F(Servis, ARowHeldOrDeletedByAnotherWorkstationIsReportedAndNothingIsLost)
{
    job({1, 1, 0});
    job({2, 2, 0});
    auto list = openList<TfrmEServis>();

    // Held by another workstation: the delete is refused at once, both rows stay.
    other().hold(u"update servis set poznamka='práve opravuje' where jedin=1"_s);
    ASSERT_TRUE(list->Locate(1));
    // Answers yes to the delete question, so the delete is actually tried.
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    // The first message carries the database's error code for the refused delete.
    EXPECT_EQ(codes().value(0), 335544345);
    other().letGo();
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 2}));

    // Deleted elsewhere after the list read it: the form says so and closes.
    presenter.clear();
    // Job 2 is deleted on another connection while the list still shows it.
    elsewhere(u"delete from servis where jedin=2"_s);
    ASSERT_TRUE(list->Locate(2));
    // The handler only lets events run. The form reports the missing row and closes on its own.
    expect<TfrmEServisPridaj>([](TfrmEServisPridaj&) { QApplication::processEvents(); });
    key(Qt::Key_O);
    EXPECT_EQ(codes(), QList<long>{1012});
    // After the report the list drops job 2.
    EXPECT_EQ(keys(*list), QList<qint64>{1});
}

TEST_F(Servis, ACustomerWithJobsCannotBeDeleted)
{
    job({1, 2, 0});
    // The delete of a customer who still has a job fails, and the job row stays.
    EXPECT_ANY_THROW(exec(u"delete from adresar where jedin=2"_s));
    EXPECT_EQ(scalar(u"select count(*) from servis"_s).toInt(), 1);
}

// The service sheet printed into a PDF and read back as text.
class ServisTlac : public Servis {
protected:
    // Call this before each T press, because each handler serves one print window. The window
    // records its title, prepares the report, writes the PDF and closes. A failed prepare ends
    // only the handler, through the ASSERT in the lambda.
    void expectPrint()
    {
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

    // Each print overwrites the same file, so pdfText always reads the latest print.
    const QString pdf = tempPath(u"servis.pdf"_s);
    QStringList titles;
};

TEST_F(ServisTlac, WithoutMarksOnlyTheCurrentJobIsPrintedWithMarksTheMarkedOnes)
{
    job({1, 1, 0, 0, u"Notebook"_s, u"2024-03-05"_s, u"displej bliká"_s});
    job({2, 2, 0, 0, u"Mobil"_s, u"2024-03-06"_s, u"rozbité sklo"_s});
    job({3, 3, 1, 0, u"Tlačiareň"_s, u"2024-03-07"_s, u"zasekáva papier"_s});
    auto list = openList<TfrmEServis>();
    // With no rows marked, only the current job 2 is printed.
    ASSERT_TRUE(list->Locate(2));
    expectPrint();
    key(Qt::Key_T);
    EXPECT_EQ(titles, QStringList{u"Tlač servisu"_s});
    QString text = pdfText();
    // "záručná" is the text for typ 1, and 06.03.2024 is job 2's date.
    for (const QString& s : {u"Servisný list č. 2"_s, u"Baláž Eva"_s, u"Mobil"_s, u"SN-2"_s, u"rozbité sklo"_s,
                             u"taška"_s, u"záručná"_s, u"06.03.2024"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"Notebook"_s));
    EXPECT_FALSE(text.contains(u"Tlačiareň"_s));

    // The list is made active again after the print window, so Space reaches the grid.
    activate(list.get());
    list->gr1->setFocus();
    ASSERT_TRUE(list->Locate(1));
    // Space marks the current row. With jobs 1 and 3 marked, job 2 is left out even though job 3
    // is current.
    key(Qt::Key_Space);
    ASSERT_TRUE(list->Locate(3));
    key(Qt::Key_Space);
    expectPrint();
    key(Qt::Key_T);
    text = pdfText();
    EXPECT_TRUE(text.contains(u"Notebook"_s));
    EXPECT_TRUE(text.contains(u"Tlačiareň"_s));
    EXPECT_FALSE(text.contains(u"Mobil"_s));
}

} // namespace

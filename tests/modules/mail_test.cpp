// The mail book and its filing marks: numbering within the year (also when
// another workstation takes the number first), the shredding date, the fields
// the settings show, the remembered values, the filter, the struck-through
// shredded entries, the printed book; the marks with their unique names.
#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "core/settings_store.h"
#include "framework/report/print_window.h"
#include "modules/filing_marks/entry_form.h"
#include "modules/filing_marks/list_window.h"
#include "modules/mail/entry_form.h"
#include "modules/mail/list_window.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "tests/modules/module_fixture.h"

#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;
using modulestest::focused;
using modulestest::key;
using modulestest::type;

namespace {

// The list with its cell painting open to the test.
class TestPosta : public TfrmEPosta {
public:
    using TfrmEPosta::TfrmEPosta;
    using TfrmEPosta::gr1DrawColumnCell;
};

// Seeds each test with the four visible fields, three contacts and four filing marks whose periods
// are 5, 10, 0 and 1 years, then restores the program settings when the test ends, so a setting a
// test changes never reaches the next one.
class Posta : public modulestest::ModuleFixture {
protected:
    // m_settings copies ProgramSettings before the body changes it, and the destructor writes that
    // copy back.
    Posta()
        : m_settings(ProgramSettings)
    {
        // As the upgrades leave them: the four fields shown, none required.
        ProgramSettings.POSTA_ZAEVIDOVAL_VISIBLE = true;
        ProgramSettings.POSTA_SPOSOB_ODOSLANIA_VISIBLE = true;
        ProgramSettings.POSTA_NASE_ODDELENIE_VISIBLE = true;
        ProgramSettings.POSTA_STAV_ODOSLANIA_VISIBLE = true;
        // The copies test expects addresses 1, 2 and 3 to carry these names in this order, each
        // shown with ", Žilina".
        contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s, u"Čech Dušan"_s});
        // Mark 1 is the one post() stores on every entry; marks 3 and 4 give the zero and one-year
        // cases of the shredding-date test.
        mark(1, u"BEZ"_s, u"Bežná korešpondencia"_s, 5);
        mark(2, u"ZML"_s, u"Zmluvy"_s, 10);
        mark(3, u"OZN"_s, u"Oznámenia"_s, 0);
        mark(4, u"ROK"_s, u"Ročné hlásenia"_s, 1);
        // Marks added through the form get keys above 10, which is why the marks test selects only
        // jedin>10 for its new rows.
        exec(u"set generator posta_znacky_id to 10"_s);
        // Entries made by the tests have keys below the forms' ones.
        exec(u"set generator posta_id to 1000"_s);
    }
    // Writes back the settings copied in the constructor, including the visibility and required
    // flags and POSTA_DESC that single tests switch.
    ~Posta() override { ProgramSettings = m_settings; }

    // Each arg call fills the lowest placeholder left: arg(jedin) takes %1, arg(skratka, nazov)
    // takes %2 and %3 together, and arg(lehota) takes %4.
    void mark(int jedin, const QString& skratka, const QString& nazov, int lehota)
    {
        exec(u"insert into posta_znacky (jedin, skratka, nazov, lehota) values (%1, '%2', '%3', %4)"_s.arg(jedin)
                 .arg(skratka, nazov)
                 .arg(lehota));
    }

    // An entry; datum as 'YYYY-MM-DD'.
    void post(int jedin, int rok, int cislo, const QString& datum, int druh = 1, int skartovany = 0,
              int adresar = 1, const QString& popis = u"list"_s)
    {
        // Every entry gets mark 1, a five-year period and a shredding date five years after datum.
        // %5 appears twice and one arg(datum) fills both, because arg replaces every occurrence of
        // the lowest number. For example, post(1, 2022, 3, "2022-06-15") stores a shredding date
        // of 2027-06-15.
        exec(u"insert into posta (jedin, rok, cislo, druh_posty, posta_znacka, datum, lehota_skartacie, "
             "datum_skartacie, adresar, popis, registraturna_znacka, skartovany) values "
             "(%1, %2, %3, %4, 1, '%5', 5, dateadd(5 year to date '%5'), %6, '%7', 'R-1', %8)"_s.arg(jedin)
                 .arg(rok)
                 .arg(cislo)
                 .arg(druh)
                 .arg(datum)
                 .arg(adresar)
                 .arg(popis)
                 .arg(skartovany));
    }

    // The fields every save needs, set on the form as a user would have chosen them.
    static void fillRequired(TfrmEPostaPridaj& f, const QString& popis = u"faktúra"_s)
    {
        // Sets address 2, the description and registry mark R-7. A mark is set only when none is
        // chosen, so a mark picked earlier, such as mark 2 in the series test, is kept.
        // eDBPostaZnackaExit runs what leaving the mark does, which takes the mark's period.
        f.eDBAdresar->FindIt(2);
        f.eDBPopis->setText(popis);
        f.eDBRegistraturnaZnacka->setEditText(u"R-7"_s);
        if (f.eDBPostaZnacka->GetSKeyValue().isNull()) {
            f.eDBPostaZnacka->FindIt(1);
            f.eDBPostaZnackaExit();
        }
    }

    // Types a whole number over what the field holds and leaves it with Tab.
    static void retype(TIBCurrencyEdit* e, const QString& value)
    {
        // selectAll lets the typed digits replace the old value instead of being added to it. The
        // Tab that leaves the field is what makes the form work out the number again.
        e->setFocus();
        e->selectAll();
        type(value);
        key(Qt::Key_Tab);
    }

private:
    // The settings as they were before the constructor changed them.
    TProgramSettings m_settings;
};

// Seven entries of 2010 are numbered 1 to 7, and one of 2009 has number 41. Retyping the year
// gives 2010 → 7+1 = 8, 2011 → 1 because that year has no entries, and 2009 → 41+1 = 42.
TEST_F(Posta, TheNumberIsTheYearsNextAndFollowsTheYearTyped)
{
    // i stays below 10, so one digit makes each date valid, from 2010-01-01 to 2010-01-07.
    for (int i = 1; i <= 7; ++i)
        post(i, 2010, i, u"2010-01-0%1"_s.arg(i));
    post(20, 2009, 41, u"2009-12-30"_s);
    auto list = openList<TfrmEPosta>();
    // The handler works on the add form that the P pressed at the end opens.
    expect<TfrmEPostaPridaj>([](TfrmEPostaPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie pošty"_s);
        EXPECT_EQ(focused(), f.eDBRok);
        EXPECT_EQ(f.eDBRok->AsInteger(), QDate::currentDate().year());
        EXPECT_EQ(f.eDBCislo->AsInteger(), 1) << "the first entry of a year";
        struct Case {
            const char* rok;
            int cislo;
        } cases[] = {{"2010", 8}, {"2011", 1}, {"2009", 42}};
        for (const Case& c : cases) {
            retype(f.eDBRok, QString::fromLatin1(c.rok));
            EXPECT_EQ(focused(), f.eDBCislo);
            EXPECT_EQ(f.eDBCislo->AsInteger(), c.cislo) << c.rok;
        }
        // Closes the form without saving, so the loop leaves nothing in posta.
        f.btnNezapis->click();
    });
    key(Qt::Key_P);
}

// The form is built directly and put in add mode through Tag, with no list behind it.
TEST_F(Posta, TheShreddingDateIsTheDatePlusTheMarksPeriodInYears)
{
    TfrmEPostaPridaj form(db.db());
    form.ClearAll();
    form.Tag = framework::emAdd;
    activate(&form);
    struct Case {
        int mark;
        QString datum;
        QDate expected;
    } cases[] = {
        {2, u"10052010"_s, QDate(2010 + 10, 5, 10)},
        {3, u"10052010"_s, QDate(2010, 5, 10)},
        // No 29 February in 2013: the last day of February.
        {4, u"29022012"_s, QDate(2013, 2, 28)},
    };
    // Each pass ends with Backtab to the mark, so every case starts with the focus there.
    form.eDBPostaZnacka->setFocus();
    for (const Case& c : cases) {
        EXPECT_EQ(focused(), form.eDBPostaZnacka);
        form.eDBPostaZnacka->FindIt(c.mark);
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), form.eDBDatum);
        // The period follows the chosen mark: 10 for mark 2, 0 for mark 3, 1 for mark 4.
        EXPECT_EQ(form.eDBLehotaSkartacie->AsInteger(), c.mark == 2 ? 10 : c.mark == 3 ? 0 : 1);
        form.eDBDatum->selectAll();
        // The date is typed as day, month and year digits, e.g. "10052010" for 10 May 2010; with
        // mark 2 the shredding date is 10 May 2020.
        type(c.datum);
        // Back to the mark: the two fields between are not tab stops while adding.
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        // The shredding date is checked only after the focus has left the date, when the form has
        // worked it out again.
        EXPECT_EQ(form.eDBDatumSkartacie->Date().toDate(), c.expected) << c.datum.toStdString();
    }
    EXPECT_FALSE(form.eDBLehotaSkartacie->focusPolicy() & Qt::TabFocus) << "the period is the mark's while adding";
    form.close();
}

// F12 or F11 pressed while still in a field that another value is worked out
// from: the row stored is what the form shows, never what it showed before.
TEST_F(Posta, SavingFromAFieldJustChangedStoresTheValuesWorkedOutFromWhatTheFormShows)
{
    // Additions store today's date, so the expected rows are built from it.
    const QDate today = QDate::currentDate();
    struct Case {
        const char* field;
        bool correcting;
        std::function<void(TfrmEPostaPridaj&)> change;
        QString stored;  // rok/cislo/lehota/datum/datum_skartacie of the row saved
    } cases[] = {
        {"year", false, [](TfrmEPostaPridaj& f) {
             f.eDBRok->setFocus();
             f.eDBRok->selectAll();
             type(u"2022"_s);
         }, u"2022/4/5/%1/%2"_s.arg(today.toString(Qt::ISODate), today.addYears(5).toString(Qt::ISODate))},
        {"date", false, [](TfrmEPostaPridaj& f) {
             f.eDBDatum->setFocus();
             f.eDBDatum->selectAll();
             type(u"01012020"_s);
         }, u"%1/1/5/2020-01-01/2025-01-01"_s.arg(today.year())},
        {"mark by its button", false, [this](TfrmEPostaPridaj& f) {
             f.eDBPopis->setFocus();
             expect<TfrmCPostaZnacky>([](TfrmCPostaZnacky& list) {
                 ASSERT_TRUE(list.Locate(2));
                 list.gr1->setFocus();
                 key(Qt::Key_Return);
             });
             f.btnDBPostaZnacka->click();
             EXPECT_EQ(f.eDBLehotaSkartacie->AsInteger(), 10) << "the mark's period at once";
             EXPECT_EQ(focused(), f.eDBPopis);
         }, u"%1/1/10/%2/%3"_s.arg(today.year()).arg(today.toString(Qt::ISODate), today.addYears(10).toString(Qt::ISODate))},
        {"date of a correction", true, [](TfrmEPostaPridaj& f) {
             f.eDBDatum->setFocus();
             f.eDBDatum->selectAll();
             type(u"01012020"_s);
         }, u"2022/3/5/2020-01-01/2025-01-01"_s},
        {"period of a correction", true, [](TfrmEPostaPridaj& f) {
             f.eDBLehotaSkartacie->setFocus();
             f.eDBLehotaSkartacie->selectAll();
             type(u"3"_s);
         }, u"2022/3/3/2022-06-15/2025-06-15"_s},
    };
    auto list = openList<TfrmEPosta>();
    for (const Case& c : cases) {
        // Each case is saved once with F12 and once with F11, on a freshly seeded table.
        for (const int saveKey : {Qt::Key_F12, Qt::Key_F11}) {
            SCOPED_TRACE(std::string(c.field) + (saveKey == Qt::Key_F12 ? " F12" : " F11"));
            // Clears every entry and reseeds one row (key 1, 2022, number 3) so each save starts
            // from the same table.
            exec(u"delete from posta"_s);
            post(1, 2022, 3, u"2022-06-15"_s);
            list->Refresh();
            expect<TfrmEPostaPridaj>([&](TfrmEPostaPridaj& f) {
                // A correction already has all required fields from the seed row; an addition
                // needs mark 1 and the required fields before the change.
                if (!c.correcting) {
                    f.eDBPostaZnacka->FindIt(1);
                    f.eDBPostaZnackaExit();
                    fillRequired(f);
                }
                c.change(f);
                // F11 goes on with a new entry; a correction of the last row ends there.
                if (saveKey == Qt::Key_F11 && !c.correcting)
                    expect<TfrmEPostaPridaj>([](TfrmEPostaPridaj&) { key(Qt::Key_Escape); });
                key(saveKey);
                // The form closes only if the save succeeded.
                EXPECT_FALSE(f.isVisible()) << "saved";
            });
            list->gr1->setFocus();
            // O corrects the current row, and P opens a new addition.
            key(c.correcting ? Qt::Key_O : Qt::Key_P);
            // The highest key is the row just saved: the added row for additions and the seed row
            // for corrections.
            EXPECT_EQ(scalar(u"select first 1 rok||'/'||cislo||'/'||lehota_skartacie||'/'||datum||'/'||datum_skartacie "
                             "from posta order by jedin desc"_s)
                          .toString(),
                      c.stored);
            // No message may have been shown; if one was, its text is printed.
            EXPECT_TRUE(presenter.empty()) << presenter.last().text.toStdString();
        }
    }
}

TEST_F(Posta, ASeriesOfAdditionsStoresEachEntryAndCarriesTheRememberedValues)
{
    auto list = openList<TfrmEPosta>();
    expect<TfrmEPostaPridaj>([](TfrmEPostaPridaj& f) {
        // The label follows the kind of post: received (1) shows the sender, and after choosing
        // sent (-1) it shows the addressee.
        EXPECT_EQ(f.lblAdresar->text(), u"Odosielateľ:"_s) << "received post by default";
        EXPECT_EQ(f.eDBStavOdoslania->GetSKeyValue().toInt(), 2);
        f.eDBDruhPosty->FindIt(-1);
        EXPECT_EQ(f.lblAdresar->text(), u"Adresát:"_s);
        f.eDBZaevidoval->setEditText(u"Podateľňa"_s);
        f.eDBSposobOdoslania->setEditText(u"doporučene"_s);
        f.eDBNaseOddelenie->setEditText(u"Účtáreň"_s);
        // Mark 2 is chosen before fillRequired, which then keeps it, so both entries carry the
        // ten-year period.
        f.eDBPostaZnacka->FindIt(2);
        f.eDBPostaZnackaExit();
        fillRequired(f, u"zmluva o dielo"_s);
        f.eDBSkartovany->setChecked(true);
        // F11 saves and opens the next addition, handled by the second handler.
        key(Qt::Key_F11);
    });
    expect<TfrmEPostaPridaj>([](TfrmEPostaPridaj& f) {
        // Remembered from the entry before; the shredded box is not reset within a series.
        EXPECT_EQ(f.eDBCislo->AsInteger(), 2);
        EXPECT_EQ(f.eDBZaevidoval->currentText(), u"Podateľňa"_s);
        EXPECT_EQ(f.eDBDruhPosty->GetSKeyValue().toInt(), -1);
        EXPECT_EQ(f.eDBSposobOdoslania->currentText(), u"doporučene"_s);
        EXPECT_EQ(f.eDBPostaZnacka->GetSKeyValue().toInt(), 2);
        EXPECT_EQ(f.eDBLehotaSkartacie->AsInteger(), 10);
        EXPECT_EQ(f.eDBNaseOddelenie->currentText(), u"Účtáreň"_s);
        EXPECT_TRUE(f.eDBSkartovany->isChecked());
        // The description and the address are not remembered, so each entry needs them again.
        EXPECT_TRUE(f.eDBPopis->text().isEmpty());
        EXPECT_TRUE(f.eDBAdresar->currentText().isEmpty());
        // Unchecked so that the second entry is stored as not shredded.
        f.eDBSkartovany->setChecked(false);
        fillRequired(f, u"dodatok"_s);
        key(Qt::Key_F12);
    });
    // Opens the first form; the two handlers above serve it and the one F11 opens.
    key(Qt::Key_P);
    const int rok = QDate::currentDate().year();
    // Rows in number order: entry 1 is shredded (1) and entry 2 not (0), and both keep the kind,
    // mark, period and registering value from the first form.
    EXPECT_EQ(scalar(u"select list(cislo||':'||druh_posty||':'||posta_znacka||':'||lehota_skartacie||':'||"
                     "skartovany||':'||popis||':'||zaevidoval, '|') from (select * from posta order by cislo)"_s)
                  .toString(),
              u"1:-1:2:10:1:zmluva o dielo:Podateľňa|2:-1:2:10:0:dodatok:Podateľňa"_s);
    // Both entries are dated today, and mark 2's ten years give the same shredding date for each.
    EXPECT_EQ(scalar(u"select count(*) from posta where rok=%1 and datum=current_date and "
                     "datum_skartacie=dateadd(10 year to current_date)"_s.arg(rok))
                  .toInt(),
              2);
    // The list shows the new entry, shredded ones hidden.
    EXPECT_EQ(field(*list, u"POPIS"_s), u"dodatok"_s);
    // Only one key is listed because entry 1 is shredded and shredded entries are hidden.
    EXPECT_EQ(keys(*list).size(), 1);
}

TEST_F(Posta, HiddenFieldsStoreNothingAndAStoredValueShowsItsFieldWhenCorrected)
{
    // The registering field is hidden, and the sending method becomes required.
    ProgramSettings.POSTA_ZAEVIDOVAL_VISIBLE = false;
    ProgramSettings.POSTA_SPOSOB_ODOSLANIA_REQUIRED = true;
    auto list = openList<TfrmEPosta>();
    expect<TfrmEPostaPridaj>([this](TfrmEPostaPridaj& f) {
        EXPECT_TRUE(f.eDBZaevidoval->isHidden());
        EXPECT_TRUE(f.lblZaevidoval->isHidden());
        // Text put into the hidden field must not be stored; the query below finds null.
        f.eDBZaevidoval->setEditText(u"nikto"_s);
        fillRequired(f);
        key(Qt::Key_F12);
        // The shown required field speaks up.
        EXPECT_EQ(codes(), QList<long>{1001});
        EXPECT_EQ(focused(), f.eDBSposobOdoslania);
        f.eDBSposobOdoslania->setEditText(u"osobne"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    EXPECT_TRUE(scalar(u"select zaevidoval from posta"_s).isNull());
    EXPECT_EQ(scalar(u"select sposob_odoslania from posta"_s).toString(), u"osobne"_s);

    // An older entry registered by someone still shows the field when corrected.
    post(50, 2015, 3, u"2015-03-03"_s);
    exec(u"update posta set zaevidoval='Sekretariát' where jedin=50"_s);
    list->Refresh();
    // Locate makes entry 50 the current row, so the O below corrects it.
    ASSERT_TRUE(list->Locate(50));
    expect<TfrmEPostaPridaj>([](TfrmEPostaPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Oprava pošty"_s);
        EXPECT_FALSE(f.eDBZaevidoval->isHidden());
        EXPECT_EQ(f.eDBZaevidoval->currentText(), u"Sekretariát"_s);
        f.eDBSposobOdoslania->setEditText(u"kuriér"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    // The stored registering value survives a correction that changes only the method.
    EXPECT_EQ(scalar(u"select zaevidoval||'/'||sposob_odoslania from posta where jedin=50"_s).toString(),
              u"Sekretariát/kuriér"_s);
}

TEST_F(Posta, APresetSendingStateOfRegisteredHidesTheFieldAndStoresNoState)
{
    // The form is used only to remember a state of 1 for the next add form, which hides the field
    // and stores null.
    TfrmEPostaPridaj probe(db.db());
    framework::RememberValue(&probe, u"eDBStavOdoslania.SKeyValue"_s, 1);
    auto list = openList<TfrmEPosta>();
    expect<TfrmEPostaPridaj>([](TfrmEPostaPridaj& f) {
        EXPECT_TRUE(f.eDBStavOdoslania->isHidden());
        fillRequired(f);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    EXPECT_TRUE(scalar(u"select stav_odoslania from posta"_s).isNull());
}

// The seed entry has mark 1 and period 5, dated 2020-06-15.
TEST_F(Posta, CorrectingLetsThePeriodChangeAndKeepsItWhenTheMarkIsLeft)
{
    post(1, 2020, 1, u"2020-06-15"_s);
    auto list = openList<TfrmEPosta>();
    expect<TfrmEPostaPridaj>([](TfrmEPostaPridaj& f) {
        EXPECT_EQ(f.eDBLehotaSkartacie->AsInteger(), 5);
        f.eDBPostaZnacka->setFocus();
        // Picking mark 2, whose period is 10, must not replace the stored period of 5 in a
        // correction.
        f.eDBPostaZnacka->FindIt(2);
        key(Qt::Key_Tab);
        EXPECT_EQ(f.eDBLehotaSkartacie->AsInteger(), 5) << "a correction keeps its period";
        EXPECT_EQ(f.eDBCislo->AsInteger(), 1);
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), f.eDBLehotaSkartacie) << "editable, so reachable";
        f.eDBLehotaSkartacie->selectAll();
        type(u"3"_s);
        key(Qt::Key_Tab);
        // 2020-06-15 plus the retyped period of 3 years gives 2023-06-15.
        EXPECT_EQ(f.eDBDatumSkartacie->Date().toDate(), QDate(2023, 6, 15));
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    // The row keeps the new mark with the typed period, not the mark's 10.
    EXPECT_EQ(scalar(u"select posta_znacka||'/'||lehota_skartacie||'/'||datum_skartacie from posta"_s).toString(),
              u"2/3/2023-06-15"_s);
}

// Two workstations offered the same number: the second save is refused, and
// nothing typed is lost.
// The four history boxes list the texts the mail book holds, each once in
// the column's order, as other workstations add, change and delete entries.
TEST_F(Posta, TheHistoryBoxesListTheDistinctTextsAfterOtherWorkstationsChanges)
{
    // The seed row gives registry mark R-1, and its other three history columns are empty.
    post(1, 2020, 1, u"2020-01-10"_s);
    auto list = openList<TfrmEPosta>();
    expect<TfrmEPostaPridaj>([this](TfrmEPostaPridaj& f) {
        const std::pair<TIBComboBox*, QString> boxes[] = {
            {f.eDBZaevidoval, u"zaevidoval"_s},
            {f.eDBSposobOdoslania, u"sposob_odoslania"_s},
            {f.eDBRegistraturnaZnacka, u"registraturna_znacka"_s},
            {f.eDBNaseOddelenie, u"nase_oddelenie"_s},
        };
        // Clears the edit text and opens the popup, so the list holds every stored text and not
        // only those matching a typed start.
        auto shown = [](TIBComboBox* c) {
            c->setEditText(QString());
            c->showPopup();
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            c->hidePopup();
            return items;
        };
        // Reads the expected list from the database: empty strings and nulls are left out, and the
        // rest are sorted by the database. With no rows the list is null, which toString makes
        // empty; split would then give one empty item, so the empty case returns an empty list.
        auto distinct = [this](const QString& column) {
            QStringList values;
            const QString all = scalar(u"select list(x, '|') from (select distinct %1 as x from posta "
                                       "where %1<>'' order by 1)"_s.arg(column))
                                    .toString();
            return all.isEmpty() ? values : all.split(u'|');
        };
        const char* steps[] = {
            "insert into posta (jedin, rok, cislo, popis, zaevidoval, sposob_odoslania, nase_oddelenie, "
            "registraturna_znacka) values (10, 2020, 10, 'a', 'Zuzana', 'pošta', 'Účtáreň', 'R-2')",
            "insert into posta (jedin, rok, cislo, popis, zaevidoval, sposob_odoslania, nase_oddelenie, "
            "registraturna_znacka) values (11, 2020, 11, 'b', 'Ábel', 'kuriér', 'Sklad', 'A-1')",
            "insert into posta (jedin, rok, cislo, popis, zaevidoval, sposob_odoslania, nase_oddelenie) "
            "values (12, 2020, 12, 'c', 'Zuzana', 'pošta', '')",
            "insert into posta (jedin, rok, cislo, popis, zaevidoval) values (13, 2020, 13, 'd', 'zuzana')",
            "update posta set zaevidoval='Čaba', nase_oddelenie='Sklad' where jedin=10",
            "update posta set sposob_odoslania=null where jedin in (10, 12)",
            "delete from posta where jedin=11",
            "delete from posta",
        };
        // After every change made elsewhere, all four boxes must match the database again.
        for (const char* step : steps) {
            elsewhere(QString::fromUtf8(step));
            for (const auto& [box, column] : boxes)
                EXPECT_EQ(shown(box), distinct(column)) << step << " / " << column.toStdString();
        }
        // Two names with accented capitals give completion something to match.
        elsewhere(u"insert into posta (jedin, rok, cislo, popis, zaevidoval) values (20, 2020, 20, 'e', 'Šimon')"_s);
        elsewhere(u"insert into posta (jedin, rok, cislo, popis, zaevidoval) values (21, 2020, 21, 'f', 'Sára')"_s);
        // Completion finds a stored text whatever the case and accents typed.
        f.eDBZaevidoval->setEditText(QString());
        f.eDBZaevidoval->setFocus();
        // Typing "sim" finds the stored "Šimon", while the edit holds "simon" in the case and
        // accents typed.
        type(u"sim"_s);
        f.eDBZaevidoval->DoSearch();
        EXPECT_EQ(f.eDBZaevidoval->FoundText(), u"Šimon"_s);
        EXPECT_EQ(f.eDBZaevidoval->currentText(), u"simon"_s);
        // The Yes is queued before Escape, so the single question "Discard changes?" is answered
        // and the form closes.
        presenter.answer(mrYes);
        key(Qt::Key_Escape);
        ASSERT_EQ(presenter.count(), 1);
        EXPECT_EQ(presenter.last().text, u"Zahodiť zmeny?"_s);
    });
    key(Qt::Key_P);
}

// The list sorts its joined columns by copies the database keeps on each
// entry: whatever another workstation changes, on the entry or on the kind,
// mark or address it names, every copy equals the text the list shows.
TEST_F(Posta, TheSortedCopiesOfTheJoinedTextsFollowOtherWorkstationsChanges)
{
    // Lists the keys of entries whose copy differs from the joined text; with no such entry the
    // result is null.
    const QString differing = u"select list(a.jedin) from posta a "
                              "left join ponuky b on b.cislo=a.druh_posty and b.zaradenie='druh_posty' "
                              "left join posta_znacky c on c.jedin=a.posta_znacka "
                              "left join adresar d on d.jedin=a.adresar "
                              "where a.druh_posty_text is distinct from b.text "
                              "or a.posta_znacka_skratka is distinct from c.skratka "
                              "or a.adresar_nazov is distinct from d.nazov_uplny"_s;
    // Writes '-' for a null copy, so an entry with no kind, mark or address reads "-/-/-".
    const QString copies = u"select list(coalesce(druh_posty_text, '-') || '/' || coalesce(posta_znacka_skratka, '-') "
                           "|| '/' || coalesce(adresar_nazov, '-'), '; ') from (select * from posta order by jedin)"_s;
    struct Step {
        const char* sql;
        const char* copies;
    } steps[] = {
        {"insert into posta (jedin, rok, cislo, druh_posty, posta_znacka, adresar) values (10, 2020, 1, 1, 1, 1)",
         "prijatá/BEZ/Adamec Jozef, Žilina"},
        {"insert into posta (jedin, rok, cislo, druh_posty, posta_znacka, adresar) values (11, 2020, 2, -1, 2, 2)",
         "prijatá/BEZ/Adamec Jozef, Žilina; odoslaná/ZML/Baláž Eva, Žilina"},
        {"update posta set druh_posty=0, posta_znacka=3, adresar=3 where jedin=10",
         "interná/OZN/Čech Dušan, Žilina; odoslaná/ZML/Baláž Eva, Žilina"},
        {"update posta set druh_posty=null, posta_znacka=null, adresar=null where jedin=11",
         "interná/OZN/Čech Dušan, Žilina; -/-/-"},
        // The texts renamed where they are kept.
        {"update ponuky set text='vnútorná' where zaradenie='druh_posty' and cislo=0",
         "vnútorná/OZN/Čech Dušan, Žilina; -/-/-"},
        {"update posta_znacky set skratka='OZX' where jedin=3", "vnútorná/OZX/Čech Dušan, Žilina; -/-/-"},
        {"update adresar set nazov_uplny='Čech Dušan, Nitra' where jedin=3", "vnútorná/OZX/Čech Dušan, Nitra; -/-/-"},
        // A value of another list with the same code leaves the entries.
        {"update ponuky set text='iný stav' where zaradenie='stav' and cislo=0", "vnútorná/OZX/Čech Dušan, Nitra; -/-/-"},
        // The kind's code moved away, given again, deleted.
        {"update ponuky set cislo=5 where zaradenie='druh_posty' and cislo=0", "-/OZX/Čech Dušan, Nitra; -/-/-"},
        {"insert into ponuky (jedin, cislo, text, zaradenie, poradie) values (900, 0, 'iná', 'druh_posty', 9)",
         "iná/OZX/Čech Dušan, Nitra; -/-/-"},
        {"delete from ponuky where jedin=900", "-/OZX/Čech Dušan, Nitra; -/-/-"},
    };
    // Each step runs elsewhere, then both the copies and the absence of any differing entry are
    // checked.
    for (const Step& s : steps) {
        elsewhere(QString::fromUtf8(s.sql));
        EXPECT_EQ(scalar(copies).toString(), QString::fromUtf8(s.copies)) << s.sql;
        EXPECT_TRUE(scalar(differing).isNull()) << s.sql << ": " << scalar(differing).toString().toStdString();
    }
}

// Entries 1 to 7 of 2010 exist, so the form offers 8 before the other workstation takes it.
TEST_F(Posta, ANumberTakenMeanwhileIsReportedAndTheNextFreeOneOffered)
{
    for (int i = 1; i <= 7; ++i)
        post(i, 2010, i, u"2010-02-0%1"_s.arg(i));
    auto list = openList<TfrmEPosta>();
    expect<TfrmEPostaPridaj>([this](TfrmEPostaPridaj& f) {
        retype(f.eDBRok, u"2010"_s);
        ASSERT_EQ(f.eDBCislo->AsInteger(), 8);
        fillRequired(f, u"ponuka"_s);
        // The other workstation saves its entry number 8 first.
        elsewhere(u"insert into posta (jedin, rok, cislo, popis) values (100, 2010, 8, 'iná stanica')"_s);

        // Answers are queued in the order of the messages the save will show: the error first,
        // then the question.
        presenter.answer(mrOk);  // the error
        presenter.answer(mrNo);  // the question
        key(Qt::Key_F12);
        // The taken number is reported as 2007, and the question about a new number follows.
        ASSERT_EQ(codes(), QList<long>{2007});
        EXPECT_EQ(presenter.last().text, u"Chcete priradiť nové poradové číslo?"_s);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.eDBCislo->AsInteger(), 8) << "No keeps the number";
        // After a refused save the focus returns to the year, and nothing typed is cleared.
        EXPECT_EQ(focused(), f.eDBRok);
        EXPECT_EQ(f.eDBPopis->text(), u"ponuka"_s);

        presenter.answer(mrOk);
        presenter.answer(mrYes);
        key(Qt::Key_F12);
        EXPECT_EQ(codes(), (QList<long>{2007, 2007}));
        EXPECT_TRUE(f.isVisible());
        // The year's highest number is now the other workstation's 8, so Yes gives 8+1 = 9.
        EXPECT_EQ(f.eDBCislo->AsInteger(), 9) << "the year's highest plus one";
        EXPECT_EQ(focused(), f.eDBRok);
        // The third save goes through with number 9.
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    // Both entries are stored: the other workstation's 8 and this form's 9.
    EXPECT_EQ(scalar(u"select list(cislo||':'||popis, '|') from (select * from posta where cislo>=8 order by cislo)"_s)
                  .toString(),
              u"8:iná stanica|9:ponuka"_s);
}

TEST_F(Posta, TheFilterExchangesAReversedRangeAndHidesShreddedEntriesUnlessAsked)
{
    // Entry 1 is dated just before 2010, 3 is sent and shredded, 4 is internal with address 2, and
    // 2 holds "december".
    post(1, 2010, 1, u"2009-12-31"_s);
    post(2, 2010, 2, u"2010-01-01"_s, 1, 0, 1, u"Faktúra za december"_s);
    post(3, 2010, 3, u"2010-01-03"_s, -1, 1);
    post(4, 2010, 4, u"2010-01-05"_s, 0, 0, 2);
    post(5, 2010, 5, u"2010-01-06"_s);
    // The subclass is used to reach the protected cell painting below.
    auto list = std::make_unique<TestPosta>(db.db());
    activate(list.get());
    QList<qint64> shown = keys(*list);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (QList<qint64>{1, 2, 4, 5})) << "shredded entries are not listed";

    struct Case {
        const char* name;
        std::function<void()> set;
        QList<qint64> expected;
    } cases[] = {
        {"reversed range", [&] {
             list->eDBDatum->setDate(QDate(2010, 1, 5));
             list->eDBDatum2->setDate(QDate(2010, 1, 1));
         }, {2, 4}},
        {"with shredded", [&] {
             list->eDBDatum->setDate(QDate(2010, 1, 5));
             list->eDBDatum2->setDate(QDate(2010, 1, 1));
             list->eZobrazAjSkartovane->setChecked(true);
         }, {2, 3, 4}},
        {"kind sent", [&] { list->eDBDruhPosty->FindIt(-1); }, {3}},
        {"partner", [&] { list->eDBAdresar->FindIt(2); }, {4}},
        {"description", [&] { list->eDBPopis->setText(u"DECEMBER"_s); }, {2}},
        {"past shredding date", [&] { list->eDatumSkartacieExpirovany->setChecked(true); }, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // Each case starts from a cleared filter and sets only its own fields.
        list->btnFilterZrusClick(false);
        c.set();
        list->Refresh();
        QList<qint64> got = keys(*list);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
    EXPECT_TRUE(list->eZobrazAjSkartovane->isChecked()) << "clearing keeps the shredded switch";
    list->btnFilterZrusClick(false);
    list->eDBDatum->setDate(QDate(2010, 1, 5));
    list->eDBDatum2->setDate(QDate(2010, 1, 1));
    list->Refresh();
    // After Refresh the two dates are exchanged, so the form shows 1 Jan to 5 Jan.
    EXPECT_EQ(list->eDBDatum->Date().toDate(), QDate(2010, 1, 1)) << "the fields exchanged";
    EXPECT_EQ(list->eDBDatum2->Date().toDate(), QDate(2010, 1, 5));

    // A shredded row is struck through, another not.
    for (int row = 0; row < list->ibList->fetchedCount(); ++row) {
        TCellStyle style;
        list->gr1DrawColumnCell(row, 0, style);
        const bool shredded = list->ibList->intValue(row, list->ibList->fieldIndex(u"JEDIN"_s)) == 3;
        EXPECT_EQ(style.font.strikeOut(), shredded) << "row " << row;
    }
    // X clears the filter.
    list->gr1->setFocus();
    key(Qt::Key_X);
    // Five rows means all entries are listed again, the shredded one included.
    EXPECT_EQ(keys(*list).size(), 5);
}

TEST_F(Posta, PrintingWithNothingMarkedPrintsTheFilteredListInYearAndNumberOrder)
{
    // Entries are added out of order, and entry 4 is shredded and not in the filtered list.
    post(1, 2011, 2, u"2011-03-01"_s, 1, 0, 1, u"druhý z 2011"_s);
    post(2, 2010, 9, u"2010-12-01"_s, -1, 0, 2, u"deviaty z 2010"_s);
    post(3, 2011, 1, u"2011-02-01"_s, 0, 0, 3, u"prvý z 2011"_s);
    post(4, 2011, 3, u"2011-04-01"_s, 1, 1, 1, u"skartovaný"_s);
    // The list is ordered descending, yet the book is printed by year and number.
    ProgramSettings.POSTA_DESC = true;
    auto list = openList<TfrmEPosta>();
    const QString pdf = tempPath(u"posta.pdf"_s);
    QStringList titles;
    // The handler prepares the report, exports it to a PDF and closes the print window.
    expect<TfrmTlac>([&](TfrmTlac& tlac) {
        titles << tlac.frReport1.title;
        tlac.LoadReport();
        QString error;
        const auto prepared = tlac.frReport1.prepare(&error);
        ASSERT_TRUE(prepared) << error.toStdString();
        EXPECT_TRUE(prepared->exportTo(report::ExportFormat::Pdf, pdf, &error)) << error.toStdString();
        tlac.accept();
    });
    key(Qt::Key_T);
    EXPECT_EQ(titles, QStringList{u"Tlač knihy pošty"_s});
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
    // The expected order is 2010/9, then 2011/1, then 2011/2.
    const qsizetype a = text.indexOf(u"deviaty z 2010"_s);
    const qsizetype b = text.indexOf(u"prvý z 2011"_s);
    const qsizetype c = text.indexOf(u"druhý z 2011"_s);
    EXPECT_TRUE(a >= 0 && a < b && b < c) << text.toStdString();
    EXPECT_FALSE(text.contains(u"skartovaný"_s)) << "not in the filtered list";
    // The number is printed as "year / number", the date as day.month.year, the kind as text and
    // the address by its full name.
    for (const QString& s : {u"2010 / 9"_s, u"01.12.2010"_s, u"odoslaná"_s, u"Baláž Eva, Žilina"_s, u"Strana 1 z 1"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

// --- filing marks ---

TEST_F(Posta, AMarkTypedInSmallLettersIsStoredInCapitalsAndADuplicateNameInASeriesIsRefused)
{
    auto list = openList<TfrmCPostaZnacky>();
    // The add form opens with the focus on the abbreviation.
    expect<TfrmCPostaZnackyPridaj>([](TfrmCPostaZnackyPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie ukladacej značky"_s);
        EXPECT_EQ(focused(), f.eDBSkratka);
        // Small letters are shown as capitals at once.
        type(u"fak"_s);
        EXPECT_EQ(f.eDBSkratka->text(), u"FAK"_s);
        key(Qt::Key_Tab);
        type(u"Faktúry"_s);
        key(Qt::Key_Tab);
        f.eDBLehota->selectAll();
        type(u"10"_s);
        // F11 saves and opens the next mark form.
        key(Qt::Key_F11);
    });
    expect<TfrmCPostaZnackyPridaj>([this](TfrmCPostaZnackyPridaj& f) {
        type(u"fa2"_s);
        key(Qt::Key_Tab);
        f.eDBNazov->setText(u"Faktúry"_s);
        // Clears the messages shown so far, so codes() holds only those of this save.
        presenter.clear();
        key(Qt::Key_F12);
        // The duplicate name is reported as 1004 while the period is still empty, so the name is
        // checked first.
        EXPECT_EQ(codes(), QList<long>{1004}) << "the name before the empty period";
        EXPECT_EQ(focused(), f.eDBNazov);
        EXPECT_TRUE(f.isVisible());
        f.eDBNazov->setText(u"Faktúry došlé"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), f.eDBLehota);
        f.eDBLehota->selectAll();
        type(u"0"_s);
        // A period of 0 is accepted.
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    // Both new marks are stored with their abbreviations in capitals.
    EXPECT_EQ(scalar(u"select list(skratka||':'||nazov||':'||lehota, '|') from "
                     "(select * from posta_znacky where jedin>10 order by jedin)"_s)
                  .toString(),
              u"FAK:Faktúry:10|FA2:Faktúry došlé:0"_s);

    // Correcting a mark without changing its names passes both tests.
    ASSERT_TRUE(list->Locate(2));
    expect<TfrmCPostaZnackyPridaj>([](TfrmCPostaZnackyPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Oprava ukladacej značky"_s);
        EXPECT_EQ(f.eDBSkratka->text(), u"ZML"_s);
        f.eDBLehota->setFocus();
        f.eDBLehota->selectAll();
        type(u"15"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    EXPECT_EQ(scalar(u"select lehota from posta_znacky where jedin=2"_s).toInt(), 15);
}

TEST_F(Posta, AMarkInUseIsNotDeletedAndChangingItsPeriodLeavesStoredPost)
{
    post(1, 2012, 1, u"2012-01-01"_s);
    // Raising the mark's period to 50 leaves the stored entry's period at 5.
    exec(u"update posta_znacky set lehota=50 where jedin=1"_s);
    EXPECT_EQ(scalar(u"select lehota_skartacie from posta"_s).toInt(), 5);
    auto list = openList<TfrmCPostaZnacky>();
    ASSERT_TRUE(list->Locate(1));
    // The program's own words, never the engine's.
    presenter.answer(mrYes);
    list->btnVymazClick();
    EXPECT_EQ(codes(), QList<long>{2020});
    EXPECT_EQ(scalar(u"select count(*) from posta_znacky where jedin=1"_s).toInt(), 1);
    // After a refresh the refused mark is still listed.
    list->Refresh();
    EXPECT_TRUE(keys(*list).contains(1));
    // The unused one goes.
    ASSERT_TRUE(list->Locate(3));
    // The same confirmation, given through the Delete key, removes the unused mark 3.
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    EXPECT_FALSE(keys(*list).contains(3));
}

TEST_F(Posta, TheMarkIsPickedFromTheMarksListAsAChooser)
{
    // The form is built directly in add mode, as in the shredding-date test.
    TfrmEPostaPridaj form(db.db());
    form.ClearAll();
    form.Tag = framework::emAdd;
    activate(&form);
    form.eDBPostaZnacka->setFocus();
    expect<TfrmCPostaZnacky>([](TfrmCPostaZnacky& list) {
        // Tag 1 is the mode in which the marks list opens from the form.
        EXPECT_EQ(list.Tag, 1);
        ASSERT_TRUE(list.Locate(2));
        list.gr1->setFocus();
        key(Qt::Key_Return);
    });
    // Ctrl+Return on the mark field opens the list; Return on mark 2 picks it and moves the focus
    // to the date.
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.eDBPostaZnacka->GetSKeyValue().toInt(), 2);
    EXPECT_EQ(focused(), form.eDBDatum);
    EXPECT_EQ(form.eDBLehotaSkartacie->AsInteger(), 10) << "leaving the mark took its period";

    // Without this access right, the chooser button only shows the refusal text.
    PristupovePrava[POSTA_ZNACKY_SELECT] = false;
    form.btnDBPostaZnacka->click();
    EXPECT_EQ(presenter.last().text, u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s);
    form.close();
}

} // namespace

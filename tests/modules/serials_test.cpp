// Serial numbers: the list's opening age limit and filters, the form that
// starts every add with the previous delivery, and a save held up by another
// workstation.
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "core/settings_store.h"
#include "framework/forms/window_memory.h"
#include "modules/addresses/entry_form.h"
#include "modules/addresses/list_window.h"
#include "modules/serials/entry_form.h"
#include "modules/serials/list_window.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "tests/modules/module_fixture.h"

#include <QToolButton>

#include <deque>

using namespace Qt::StringLiterals;
using modulestest::key;
using modulestest::type;

namespace {

// Fixture with three suppliers. The destructor sets back the two global settings that the tests
// change, so they do not leak into the next test.
class VyrobneCisla : public modulestest::ModuleFixture {
protected:
    VyrobneCisla()
    {
        contacts({u"Alfa Distribúcia"_s, u"Beta Sklad"_s, u"Gama Servis"_s});
    }
    ~VyrobneCisla() override
    {
        ProgramSettings.VYR_CISLA_POCETDNI = 0;
        ProgramSettings.VYR_CISLA_TYPDNI = 0;
    }

    // A serial number dated daysAgo days back.
    void serial(int jedin, int daysAgo, int adresar, const QString& typ, const QString& cislo)
    {
        // typ and cislo go through one arg call, so a '%' inside the type is not replaced again by
        // the number.
        exec(u"insert into vyrobne_cisla (jedin, datum, adresar, typ, cislo) values (%1, current_date-%2, %3, '%4', '%5')"_s
                 .arg(jedin)
                 .arg(daysAgo)
                 .arg(adresar)
                 .arg(typ, cislo));
        // The generator is reset after each fixed key, so rows saved by a form get keys above 100.
        exec(u"set generator vyrobne_cisla_id to 100"_s);
    }
};

TEST_F(VyrobneCisla, TheAgeSettingLimitsOnlyTheOpeningAndClearingShowsAll)
{
    serial(1, 5, 1, u"Notebook"_s, u"NB-1"_s);
    // Row 2 is 45 days old, beyond the 30-day limit that the first case sets.
    serial(2, 45, 2, u"Tlačiareň"_s, u"TL-1"_s);
    struct Case {
        int pocetDni;
        QDate odDatumu;
        QList<qint64> shown;
    } cases[] = {
        {30, QDate::currentDate().addDays(-30), {1}},
        {0, {}, {2, 1}},
    };
    for (const Case& c : cases) {
        ProgramSettings.VYR_CISLA_POCETDNI = c.pocetDni;
        auto list = openList<TfrmEVyrobneCisla>();
        // A limit of 30 opens the list from the date 30 days back and shows only row 1. A limit of
        // 0 leaves the date empty and shows both rows.
        EXPECT_EQ(list->eOdDatumu->Date().toDate(), c.odDatumu) << c.pocetDni;
        // Oldest first: the list sorts by the date.
        EXPECT_EQ(keys(*list), c.shown) << c.pocetDni;
        // X clears the filter. Both rows come back whatever the setting is.
        key(Qt::Key_X);
        EXPECT_TRUE(list->eOdDatumu->Date().isNull());
        EXPECT_EQ(keys(*list), (QList<qint64>{2, 1})) << "cleared, " << c.pocetDni;
    }
}

TEST_F(VyrobneCisla, FiltersByTypeTrimmedNumberAndSupplier)
{
    serial(1, 1, 1, u"Notebook Lenovo"_s, u"ABC-100"_s);
    serial(2, 2, 2, u"Notebook HP"_s, u"ABC-200"_s);
    // XABC-1 contains ABC but does not begin with it, so no case that filters on the number shows
    // it.
    serial(3, 3, 2, u"Tlačiareň"_s, u"XABC-1"_s);
    auto list = openList<TfrmEVyrobneCisla>();
    struct Case {
        const char* name;
        std::function<void()> set;
        QList<qint64> expected;
    } cases[] = {
        {"typ starting", [&] { list->eTyp->setEditText(u"Notebook"_s); }, {1, 2}},
        {"číslo trimmed", [&] { list->eCislo->setText(u"  ABC-1  "_s); }, {1}},
        {"číslo begins", [&] { list->eCislo->setText(u"ABC"_s); }, {1, 2}},
        {"dodávateľ", [&] { list->eDodavatel->FindIt(2); }, {2, 3}},
        {"together", [&] {
             // Supplier 2 alone gives rows 2 and 3. Adding a type starting with "Tla" leaves only
             // row 3.
             list->eDodavatel->FindIt(2);
             list->eTyp->setEditText(u"Tla"_s);
         }, {3}},
    };
    for (const Case& c : cases) {
        // The filters are cleared before each case so the cases do not add up. The keys are sorted
        // because only the set of rows is checked here.
        list->btnFilterZrusClick(false);
        c.set();
        list->Refresh();
        QList<qint64> got = keys(*list);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// The list sorts by the supplier's name through the serial number's own copy
// of it: the same rows in the same order as sorting by the joined name, in
// both directions and after the supplier's title is clicked, also once an
// address is renamed in the address book.
TEST_F(VyrobneCisla, TiesOnDateTypeAndNumberAreBrokenByTheSuppliersNameAsShown)
{
    serial(1, 0, 3, u"Notebook"_s, u"A-1"_s);
    serial(2, 0, 1, u"Notebook"_s, u"A-1"_s);
    serial(3, 0, 2, u"Notebook"_s, u"A-1"_s);
    // Row 4 is inserted without a supplier, because serial() always takes one. Its null name sorts
    // before every other name.
    exec(u"insert into vyrobne_cisla (jedin, datum, adresar, typ, cislo) values (4, current_date, null, 'Notebook', 'A-1')"_s);
    serial(5, 1, 3, u"Notebook"_s, u"A-1"_s);
    serial(6, 0, 1, u"Monitor"_s, u"A-1"_s);
    serial(7, 0, 2, u"Notebook"_s, u"A-0"_s);
    {
        // "Gama Servis" becomes "alfa Servis": after "Alfa Distribúcia" and
        // before "Beta Sklad" in the Czech-Slovak order, whatever the case.
        auto addresses = openList<TfrmCAdresar>();
        ASSERT_TRUE(addresses->Locate(3));
        expect<TfrmCAdresarPridaj>([](TfrmCAdresarPridaj& f) {
            f.eDBMeno->selectAll();
            type(u"alfa Servis"_s);
            key(Qt::Key_F12);
        });
        key(Qt::Key_O);
        ASSERT_EQ(scalar(u"select nazov_uplny from adresar where jedin=3"_s).toString(), u"alfa Servis, Žilina"_s);
    }
    // The order the joined name gives.
    auto joined = [this](const QString& orderBy) {
        fb::Transaction tr(db.db());
        tr.start();
        fb::Query q(db.db(), tr);
        q.sql << u"select a.jedin from vyrobne_cisla a left join adresar b on b.jedin=a.adresar order by "_s + orderBy;
        q.execute();
        QList<qint64> k;
        for (; !q.eof(); q.next())
            k << q.field(0).asInt();
        q.close();
        tr.commit();
        return k;
    };

    auto list = openList<TfrmEVyrobneCisla>();
    struct Case {
        const char* name;
        QString smer;
        QString active;
        QString joinedOrder;
        QList<qint64> expected;
    } cases[] = {
        {"date", u" ASC"_s, u"DATUM"_s, u"a.datum,a.typ,a.cislo,b.nazov_uplny"_s, {5, 6, 7, 4, 2, 1, 3}},
        {"date descending", u" DESC"_s, u"DATUM"_s,
         u"a.datum desc,a.typ desc,a.cislo desc,b.nazov_uplny desc"_s, {3, 1, 2, 4, 7, 6, 5}},
        {"supplier", u" ASC"_s, u"ADRESAR"_s, u"b.nazov_uplny,a.datum,a.typ,a.cislo"_s, {4, 6, 2, 5, 1, 7, 3}},
        {"supplier descending", u" DESC"_s, u"ADRESAR"_s,
         u"b.nazov_uplny desc,a.datum desc,a.typ desc,a.cislo desc"_s, {3, 7, 1, 5, 2, 6, 4}},
    };
    for (const Case& c : cases) {
        // The direction and the active title are set directly. The column index has the indicator
        // offset added to it.
        list->Smer = c.smer;
        list->gr1->SetActiveTitleIndex(list->gr1->GetColumnIndex(c.active) + list->gr1->GetIndicatorOffset());
        list->Refresh();
        EXPECT_EQ(keys(*list), c.expected) << c.name;
        EXPECT_EQ(keys(*list), joined(c.joinedOrder)) << c.name;
    }
    // The column still shows the name from the address book.
    ASSERT_TRUE(list->Locate(1));
    // The column shows the renamed name from the address book.
    EXPECT_EQ(field(*list, u"ADRESAR"_s), u"alfa Servis, Žilina"_s);
}

TEST_F(VyrobneCisla, ADeliveryTypedWithNextStartsEveryFormWithTheFirstOnesDeliveryData)
{
    auto list = openList<TfrmEVyrobneCisla>();
    expect<TfrmEVyrobneCislaPridaj>([](TfrmEVyrobneCislaPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie výrobného čísla"_s);
        EXPECT_EQ(f.eDBDatum->Date().toDate(), QDate::currentDate()) << "nothing remembered yet";
        EXPECT_EQ(modulestest::focused(), f.eDBDatum);
        // The date is typed as digits only. Each Tab moves on to the next field: delivery number,
        // supplier, type, number.
        type(u"03052024"_s);
        key(Qt::Key_Tab);
        type(u"DL-2024/17"_s);
        key(Qt::Key_Tab);
        type(u"Beta Sklad"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(f.eDBAdresar->GetSKeyValue().toLongLong(), 2);
        type(u"Monitor 24\""_s);
        key(Qt::Key_Tab);
        type(u"MON-001"_s);
        // F11 saves and opens the next add form.
        key(Qt::Key_F11);
    });
    // The two following forms start with the first one's date, delivery number, supplier and type.
    // MON-003 ends the chain with F12, which does not open a further form.
    for (const QString& cislo : {u"MON-002"_s, u"MON-003"_s}) {
        expect<TfrmEVyrobneCislaPridaj>([cislo](TfrmEVyrobneCislaPridaj& f) {
            EXPECT_EQ(f.eDBDatum->Date().toDate(), QDate(2024, 5, 3));
            EXPECT_EQ(f.eDBDokladCislo->text(), u"DL-2024/17"_s);
            EXPECT_EQ(f.eDBAdresar->GetSKeyValue().toLongLong(), 2);
            EXPECT_EQ(f.eDBTyp->currentText(), u"Monitor 24\""_s);
            EXPECT_TRUE(f.eDBCislo->text().isEmpty());
            // The number is all there is left to type: no Tabs to it.
            EXPECT_EQ(modulestest::focused(), f.eDBCislo);
            type(cislo);
            key(cislo.endsWith(u'3') ? Qt::Key_F12 : Qt::Key_F11);
        });
    }
    // All three expected actions are queued before P starts the first add.
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select count(*) from vyrobne_cisla where datum='2024-05-03' and adresar=2 "
                     "and doklad_cislo='DL-2024/17' and typ='Monitor 24\"'"_s).toInt(), 3);
    EXPECT_EQ(field(*list, u"CISLO"_s), u"MON-003"_s) << "the last one added is the current row";
    // The date is kept as a day number counted from 30 December 1899.
    TfrmEVyrobneCislaPridaj probe(db.db());
    EXPECT_EQ(framework::RememberedValue(&probe, u"eDBDatum"_s).toLongLong(), 45415);
}

// A number the register already holds for the same type (blanks and letter
// case aside) asks first, No the default; numbers are stored trimmed.
TEST_F(VyrobneCisla, ANumberAlreadyRegisteredForTheTypeAsksFirstAndNumbersAreStoredTrimmed)
{
    // SN-1 is registered for Notebook from supplier 1, whose name the question must show.
    serial(1, 30, 1, u"Notebook"_s, u"SN-1"_s);
    auto list = openList<TfrmEVyrobneCisla>();
    const struct {
        const char* name;
        QString typ;
        QString cislo;
        std::deque<int> answers;
        bool asks;
        bool saved;
    } cases[] = {
        {"same_number_no_is_the_default", u"notebook"_s, u"  sn-1 "_s, {}, true, false},
        {"same_number_yes", u"Notebook"_s, u" SN-1"_s, {mrYes}, true, true},
        {"another_type", u"Monitor"_s, u"SN-1 "_s, {}, false, true},
        {"a_longer_number", u"Notebook"_s, u"SN-10"_s, {}, false, true},
    };
    for (const auto& c : cases) {
        presenter.clear();
        presenter.answers = c.answers;
        expect<TfrmEVyrobneCislaPridaj>([&](TfrmEVyrobneCislaPridaj& f) {
            f.eDBAdresar->FindIt(2);
            f.eDBTyp->setEditText(c.typ);
            f.eDBCislo->setFocus();
            type(c.cislo);
            key(Qt::Key_F12);
            // A closed form means the save went through. Only a case expected to save may get
            // here.
            if (!f.isVisible())
                return;
            EXPECT_FALSE(c.saved) << c.name;
            EXPECT_EQ(modulestest::focused(), f.eDBCislo) << c.name;
            f.btnNezapis->click();
        });
        key(Qt::Key_P);
        ASSERT_EQ(presenter.count(), c.asks ? 1 : 0) << c.name;
        if (c.asks) {
            // The question shows the number trimmed and the type exactly as typed.
            EXPECT_TRUE(presenter.last().text.startsWith(
                u"Výrobné číslo %1 typu %2 je už v evidencii"_s.arg(c.cislo.trimmed(), c.typ)))
                << presenter.last().text.toStdString();
            EXPECT_TRUE(presenter.last().text.contains(u"Alfa Distribúcia"_s)) << "whose it is";
            EXPECT_EQ(presenter.last().defaultResult, mrNo);
        }
    }
    // The saved numbers in key order: ' SN-1' stored as 'SN-1', the Monitor 'SN-1 ' trimmed, and
    // SN-10.
    EXPECT_EQ(scalar(u"select list(cislo, ',') from (select cislo from vyrobne_cisla where jedin>1 order by jedin)"_s)
                  .toString(),
              u"SN-1,SN-1,SN-10"_s);
}

TEST_F(VyrobneCisla, CancelAfterChoosingANewSupplierStillRemembersIt)
{
    auto list = openList<TfrmEVyrobneCisla>();
    expect<TfrmEVyrobneCislaPridaj>([](TfrmEVyrobneCislaPridaj& f) {
        f.eDBAdresar->setFocus();
        // Ctrl+Return on the supplier opens the address chooser. There, two Downs and Return pick
        // supplier 3, which the form shows when the chooser closes.
        key(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(f.eDBAdresar->GetSKeyValue().toLongLong(), 3);
        f.btnNezapis->click();
    });
    expect<TfrmCAdresar>([](TfrmCAdresar& chooser) {
        chooser.gr1->setFocus();
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
    });
    expect<TfrmEVyrobneCislaPridaj>([](TfrmEVyrobneCislaPridaj& f) {
        EXPECT_EQ(f.eDBAdresar->GetSKeyValue().toLongLong(), 3);
        EXPECT_TRUE(f.eDBTyp->currentText().isEmpty()) << "nothing typed, nothing remembered";
        f.btnNezapis->click();
    });
    // The first P opens the form that is cancelled after choosing. The second opens the one that
    // must already show supplier 3.
    key(Qt::Key_P);
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select count(*) from vyrobne_cisla"_s).toInt(), 0);
}

TEST_F(VyrobneCisla, TheTypeListOffersOnlyRecentTypesButAnOldOneMayBeTyped)
{
    serial(1, 20, 1, u"Starý typ"_s, u"S-1"_s);
    serial(2, 3, 1, u"Nový typ"_s, u"N-1"_s);
    // With a 14-day limit, the 20-day-old "Starý typ" drops out of the list and only the 3-day-old
    // "Nový typ" is offered.
    ProgramSettings.VYR_CISLA_TYPDNI = 14;
    auto list = openList<TfrmEVyrobneCisla>();
    expect<TfrmEVyrobneCislaPridaj>([](TfrmEVyrobneCislaPridaj& f) {
        f.eDBTyp->showPopup();
        QStringList offered;
        for (int i = 0; i < f.eDBTyp->count(); ++i)
            offered << f.eDBTyp->itemText(i);
        f.eDBTyp->hidePopup();
        EXPECT_EQ(offered, QStringList{u"Nový typ"_s});
        f.eDBAdresar->FindIt(1);
        // A type that is no longer offered can still be typed and saved.
        f.eDBTyp->setEditText(u"Starý typ"_s);
        f.eDBCislo->setFocus();
        type(u"S-2"_s);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select typ from vyrobne_cisla where cislo='S-2'"_s).toString(), u"Starý typ"_s);
}

TEST_F(VyrobneCisla, ACorrectionHeldByAnotherWorkstationIsReportedAndKept)
{
    serial(1, 1, 1, u"Notebook"_s, u"NB-1"_s);
    // Another connection holds an uncommitted update of row 1, so the form's save runs into it.
    other().hold(u"update vyrobne_cisla set cislo='NB-X' where jedin=1"_s);

    auto list = openList<TfrmEVyrobneCisla>();
    expect<TfrmEVyrobneCislaPridaj>([&](TfrmEVyrobneCislaPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Oprava výrobného čísla"_s);
        EXPECT_EQ(f.eDBCislo->text(), u"NB-1"_s);
        f.eDBCislo->setFocus();
        f.eDBCislo->selectAll();
        type(u"NB-1-opravené"_s);
        key(Qt::Key_F12);
        // The save fails with exactly this code, and the form stays open with the corrected
        // number.
        ASSERT_EQ(codes(), QList<long>{335544345});
        EXPECT_TRUE(f.isVisible());
        // Once the other workstation lets go, the same F12 saves.
        other().letGo();
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    EXPECT_EQ(scalar(u"select cislo from vyrobne_cisla where jedin=1"_s).toString(), u"NB-1-opravené"_s);
    // An edit does not touch what the next add starts with.
    TfrmEVyrobneCislaPridaj probe(db.db());
    // Saving an edit leaves no remembered type for the next add.
    EXPECT_FALSE(framework::RememberedValue(&probe, u"eDBTyp"_s).isValid());
}

TEST_F(VyrobneCisla, TheFormChecksSupplierDateTypeAndNumberInThatOrder)
{
    auto list = openList<TfrmEVyrobneCisla>();
    expect<TfrmEVyrobneCislaPridaj>([this](TfrmEVyrobneCislaPridaj& f) {
        // An empty form fails first on the supplier. Each fix moves the focus to the next check,
        // giving four messages in all and no saved row.
        key(Qt::Key_F12);
        EXPECT_EQ(modulestest::focused(), f.eDBAdresar);
        f.eDBAdresar->FindIt(1);
        // The date starts as today, so it is cleared to reach the date check.
        f.eDBDatum->Clear();
        key(Qt::Key_F12);
        EXPECT_EQ(modulestest::focused(), f.eDBDatum);
        f.eDBDatum->setDate(QDate(2024, 1, 2));
        key(Qt::Key_F12);
        EXPECT_EQ(modulestest::focused(), f.eDBTyp);
        f.eDBTyp->setEditText(u"Router"_s);
        key(Qt::Key_F12);
        EXPECT_EQ(modulestest::focused(), f.eDBCislo);
        EXPECT_EQ(presenter.count(), 4) << texts().join(u"|"_s).toStdString();
        f.btnNezapis->click();
    });
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select count(*) from vyrobne_cisla"_s).toInt(), 0);
}

} // namespace

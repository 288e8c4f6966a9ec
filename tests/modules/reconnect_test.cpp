// Every entry form with a lookup, its connection cut (as when the server
// restarts): the form asks once to connect again, shows the record with its
// looked-up names on the new connection and saves it; a check that runs while
// the connection is gone keeps what was typed and saves after Yes.
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "modules/complaints/entry_form.h"
#include "modules/complaints/list_window.h"
#include "modules/journal/journal_form.h"
#include "modules/journal/journal_list.h"
#include "modules/mail/entry_form.h"
#include "modules/mail/list_window.h"
#include "modules/orders/entry_form.h"
#include "modules/orders/list_window.h"
#include "modules/serials/entry_form.h"
#include "modules/serials/list_window.h"
#include "modules/service/entry_form.h"
#include "modules/service/list_window.h"
#include "modules/work/entry_form.h"
#include "modules/work/list_window.h"
#include "platform/fb/error.h"
#include "tests/modules/module_fixture.h"
#include "tests/support/lost_connection.h"

using namespace Qt::StringLiterals;

using modulestest::key;
using modulestest::type;

namespace {

// The whole text of the reconnect question. The tests require it to be the only message shown.
const QString kQuestion = u"Spojenie s databázou bolo prerušené. Pripojiť znova?"_s;

class Reconnect : public modulestest::ModuleFixture {
protected:
    // Adamec Jozef becomes address 1, which every record in the first test refers to. Baláž Peter
    // becomes address 2.
    Reconnect() { contacts({u"Adamec Jozef"_s, u"Baláž Peter"_s}); }

    void cutConnection() { testsupport::cutConnection(db); }

    // Opens row 1 of the list for correction with the connection cut: one
    // question, Yes, the record shown whole, saved unchanged.
    template <class List, class Form>
    void correctAfterTheConnectionWasCut(const QString& table)
    {
        // The list is opened and row 1 located before the cut, so it is opening the form that
        // first meets the lost connection.
        auto list = openList<List>();
        ASSERT_TRUE(list->Locate(1));
        // The messages and the reconnect counter are cleared, so only what follows the cut is
        // checked.
        presenter.clear();
        reconnect.count = 0;
        cutConnection();
        // Yes is queued as the answer to the reconnect question.
        presenter.answer(mrYes);
        expect<Form>([this](Form& f) {
            EXPECT_TRUE(f.isVisible());
            QStringList shown;
            // Every lookup combo's text is collected. Exactly one must show the customer, which
            // proves the name was looked up again on the new connection.
            for (TIBComboBox* c : f.template findChildren<TIBComboBox*>())
                shown << c->currentText();
            EXPECT_TRUE(shown.filter(u"Adamec Jozef"_s).size() == 1) << shown.join(u" | "_s).toStdString();
            // F12 saves and closes the form. If the form stays open, the messages shown are
            // printed with the failure.
            key(Qt::Key_F12);
            EXPECT_FALSE(f.isVisible()) << texts().join(u" | "_s).toStdString();
        });
        key(Qt::Key_O);
        EXPECT_EQ(texts(), QStringList{kQuestion}) << texts().join(u" | "_s).toStdString();
        // A count of one means one reconnect, even though the form both loads and saves after the
        // cut.
        EXPECT_EQ(reconnect.count, 1);
        // The saved row still refers to address 1. The save would have changed it if the lookup
        // had come back empty.
        EXPECT_EQ(scalar(u"select adresar from %1 where jedin=1"_s.arg(table)).toInt(), 1)
            << "the customer shown again is saved again";
    }

    // Counts the reconnects it performs. correctAfterTheConnectionWasCut sets it back to zero
    // before each cut.
    testsupport::ReopeningReconnect reconnect{db.db()};
};

TEST_F(Reconnect, EveryFormWithALookupAsksOnceAndShowsAndSavesTheRecordOnTheNewConnection)
{
    // Each of the seven tables gets row 1 with address 1. posta and dennik also need the rows they
    // refer to in posta_znacky, druhy_dokladov and dennik_clenenie.
    exec(u"insert into objednavky (jedin, adresar, stav, typ, popis, computer_name) "
         "values (1, 1, 0, 'oprava', 'nejde displej', 'PC-1')"_s);
    exec(u"insert into vyrobne_cisla (jedin, datum, adresar, typ, cislo) values (1, current_date, 1, 'Notebook', 'A-1')"_s);
    exec(u"insert into reklamacie (jedin, datum, adresar, typ, predmet, cislo, zavada, stav, vratene_zakaznikovi, "
         "datum_predpokladany) values (1, '2024-05-03', 1, 1, 'Notebook', 'SN-1', 'nejde zapnúť', 0, 0, '2024-05-17')"_s);
    exec(u"insert into servis (jedin, datum, adresar, typ, predmet, cislo, popis, stav, vratene_zakaznikovi, "
         "datum_predpokladany) values (1, '2024-05-03', 1, 1, 'Notebook', 'SN-1', 'displej', 0, 0, '2024-05-17')"_s);
    exec(u"insert into vykony (jedin, datum, adresar, rozsah, cena_mj, cena, popis) "
         "values (1, '2024-05-03', 1, 1, 10, 10, 'práca')"_s);
    exec(u"insert into posta_znacky (jedin, skratka, nazov, lehota) values (1, 'A', 'Archív', 5)"_s);
    exec(u"insert into posta (jedin, rok, cislo, druh_posty, posta_znacka, datum, lehota_skartacie, datum_skartacie, "
         "adresar, popis, registraturna_znacka, skartovany) values "
         "(1, 2024, 1, 1, 1, '2024-05-03', 5, '2029-05-03', 1, 'list', 'R-1', 0)"_s);
    exec(u"insert into druhy_dokladov (jedin, skratka, nazov) values (1, 'PPD', 'Príjmový doklad')"_s);
    exec(u"insert into dennik_clenenie (jedin, nazov) values (1, 'Rôzne')"_s);
    exec(u"insert into dennik (jedin, druh_dokladu, datum, adresar, clenenie, popis, prijem) "
         "values (1, 1, '2024-05-03', 1, 1, 'tržba', 10)"_s);

    struct Case {
        const char* form;
        std::function<void()> run;
    } cases[] = {
        {"orders", [this] { correctAfterTheConnectionWasCut<TfrmEObjednavky, TfrmEObjednavkyPridaj>(u"objednavky"_s); }},
        {"serial numbers",
         [this] { correctAfterTheConnectionWasCut<TfrmEVyrobneCisla, TfrmEVyrobneCislaPridaj>(u"vyrobne_cisla"_s); }},
        {"complaints", [this] { correctAfterTheConnectionWasCut<TfrmEReklamacie, TfrmEReklamaciePridaj>(u"reklamacie"_s); }},
        {"service", [this] { correctAfterTheConnectionWasCut<TfrmEServis, TfrmEServisPridaj>(u"servis"_s); }},
        {"work", [this] { correctAfterTheConnectionWasCut<TfrmEVykony, TfrmEVykonyPridaj>(u"vykony"_s); }},
        {"mail", [this] { correctAfterTheConnectionWasCut<TfrmEPosta, TfrmEPostaPridaj>(u"posta"_s); }},
        {"journal", [this] { correctAfterTheConnectionWasCut<TfrmEDennik, TfrmEDennikPridaj>(u"dennik"_s); }},
    };
    // All cases run in one fixture, one after another. Each cuts its own connection and resets the
    // counter and the messages.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        c.run();
    }
}

// The supplier typed in a new serial number is checked while the connection
// is gone: the question instead of the raw error, the form keeps what was
// typed, and the next F12 saves it.
TEST_F(Reconnect, ACheckWithoutConnectionKeepsTheTypedEntryAndTheNextSaveStoresIt)
{
    auto list = openList<TfrmEVyrobneCisla>();
    expect<TfrmEVyrobneCislaPridaj>([this](TfrmEVyrobneCislaPridaj& f) {
        f.eDBAdresar->setFocus();
        type(u"Baláž Peter"_s);
        f.eDBTyp->setFocus();
        type(u"Tlačiareň"_s);
        f.eDBCislo->setFocus();
        type(u"SN-5"_s);
        // The connection is cut only after typing, so the first thing to meet it is the check that
        // F12 runs.
        cutConnection();
        presenter.answer(mrYes);
        // The first F12 gets the question, answered Yes, and the form stays open with the typed
        // number.
        key(Qt::Key_F12);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(texts(), QStringList{kQuestion});
        EXPECT_EQ(f.eDBCislo->text(), u"SN-5"_s);
        key(Qt::Key_F12);
    });
    // The expected action is registered before P, which opens the add form.
    key(Qt::Key_P);
    EXPECT_EQ(texts(), QStringList{kQuestion});
    EXPECT_EQ(reconnect.count, 1);
    // The concatenated value "2 Tlačiareň" checks both the supplier (address 2, Baláž Peter) and
    // the type of the saved row.
    EXPECT_EQ(scalar(u"select adresar||' '||typ from vyrobne_cisla where cislo='SN-5'"_s).toString(), u"2 Tlačiareň"_s);
}

} // namespace

// The two modules opened from the main window, on the connection the main
// window opened from its configuration file, under the rights it read.
#include "controls/validated_edit.h"
#include "modules/addresses/entry_form.h"
#include "modules/addresses/list_window.h"
#include "modules/journal/breakdown.h"
#include "modules/journal/document_types.h"
#include "modules/journal/journal_list.h"
#include "modules/orders/list_window.h"
#include "modules/service/list_window.h"
#include "platform/computer_name.h"
#include "shell/main_window.h"
#include "shell/rights_list_window.h"
#include "shell/settings_window.h"
#include "tests/modules/module_fixture.h"

#include <QFile>
#include <QPushButton>

using namespace Qt::StringLiterals;
using modulestest::key;
using modulestest::type;

namespace {

// Adds openMain(), which writes a configuration file into the fixture's temporary directory and
// builds the main window from it, so each test starts from a main window connected to the
// fixture's test database.
class HlavneOkno : public modulestest::ModuleFixture {
protected:
    // Returns the window already shown and active. Any window it opens afterwards is met by the
    // actions queued with expect, in the order they were queued.
    std::unique_ptr<TfrmMain> openMain()
    {
        QFile ini(tempPath(u"Vovezaduva.ini"_s));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        // Database points at the fixture's test database file. Reports and Backups point into the
        // temporary directory, so nothing is written outside it.
        ini.write(u"[Settings]\r\nDatabase=%1\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\nReports=%2\r\n"
                  "Backups=%3\r\nShiftForClose=0\r\n"_s
                      .arg(db.path(), tempPath(u"Reports"_s), tempPath(u"Zalohy"_s))
                      .toUtf8());
        ini.close();
        TfrmMain::Environment env;
        // programPath uses the same stem as the Vovezaduva.ini written above, in the same
        // directory.
        env.programPath = tempPath(u"Vovezaduva"_s);
        // Modal windows opened by the main window go through framework::ExecModal, so the
        // fixture's scripted modal runner can meet them.
        env.runModal = [](QWidget* w) { framework::ExecModal(*qobject_cast<QDialog*>(w)); };
        auto main = std::make_unique<TfrmMain>(env);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // returning void.
        EXPECT_TRUE(main->IBD.isConnected());
        activate(main.get());
        return main;
    }
};

TEST_F(HlavneOkno, OpensTheAddressBookAddsAContactAndComesBack)
{
    auto main = openMain();
    EXPECT_TRUE(main->btnAdresar->isEnabled());
    EXPECT_TRUE(main->btnObjednavky->isEnabled());

    // Actions run in queue order. The list's P opens the entry form, which takes the second
    // action. When that form closes, the list shows the new contact on its current row, and Escape
    // then closes the list.
    expect<TfrmCAdresar>([&](TfrmCAdresar& list) {
        EXPECT_FALSE(main->isVisible()) << "the main window steps aside";
        EXPECT_EQ(&list.database(), &main->IBD);
        key(Qt::Key_P);
        EXPECT_EQ(field(list, u"MENO"_s), u"Ďurica Ľubomír"_s);
        key(Qt::Key_Escape);
    });
    expect<TfrmCAdresarPridaj>([](TfrmCAdresarPridaj&) {
        type(u"Ďurica Ľubomír"_s);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        type(u"Čadca"_s);
        key(Qt::Key_F12);
    });
    // Everything queued above runs inside this one key click, with each window opened modally from
    // the one before it.
    QTest::keyClick(main.get(), 'a');
    EXPECT_TRUE(main->isVisible());
    // The stored full name joins the name with the city typed two Tabs later: "Ďurica Ľubomír" and
    // "Čadca" give "Ďurica Ľubomír, Čadca".
    EXPECT_EQ(scalar(u"select nazov_uplny from adresar"_s).toString(), u"Ďurica Ľubomír, Čadca"_s);

    expect<TfrmEObjednavky>([](TfrmEObjednavky& list) {
        EXPECT_EQ(list.windowTitle(), u"Evidencia objednávok, poznámok,..."_s);
        key(Qt::Key_Escape);
    });
    // The key 1 opens the orders list. An empty presenter afterwards means no message appeared
    // during the whole test.
    QTest::keyClick(main.get(), '1');
    EXPECT_TRUE(presenter.empty());
}

// The letter that opens a list is not also a key of the list (A is its direction).
TEST_F(HlavneOkno, TheOpeningLetterDoesNotReachTheList)
{
    auto main = openMain();
    QString smer = u"unset"_s;
    expect<TfrmCAdresar>([&](TfrmCAdresar& list) {
        smer = list.Smer;
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'a');
    // Smer is still empty after the list opened, so the 'a' was not passed on to the list as its
    // direction key.
    EXPECT_EQ(smer, QString());
    EXPECT_TRUE(main->isVisible()) << "Escape closed the list only";
}

TEST_F(HlavneOkno, TheFourthButtonOpensServiceOnTheMainConnection)
{
    auto main = openMain();
    // The ampersand marks the mnemonic, and the test opens the window with the key 4.
    EXPECT_EQ(main->btnServis->text(), u"&4. Servis"_s);
    expect<TfrmEServis>([&](TfrmEServis& list) {
        EXPECT_EQ(&list.database(), &main->IBD);
        EXPECT_EQ(list.windowTitle(), u"Evidencia servisu"_s);
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), '4');
    EXPECT_TRUE(presenter.empty());
}

TEST_F(HlavneOkno, AWorkstationAllowedOnlyToLookAtAddressesIsRefusedOrders)
{
    // A rights row for this computer that grants only adresar_select. The main window reads it
    // when it opens, so orders, opened with 1, are refused with the rights message.
    exec(u"insert into pristupy (jedin, computer_name, adresar_select) values (1, '%1', 1)"_s
             .arg(platform::computerName()));
    contacts({u"Adamec Jozef"_s});
    auto main = openMain();
    QTest::keyClick(main.get(), '1');
    EXPECT_EQ(texts(), QStringList{u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s});
    presenter.clear();

    // P and Delete leave two messages between them, and the contact count stays 1. Return then
    // opens the current contact in the read-only entry form, where the write button is hidden.
    expect<TfrmCAdresar>([this](TfrmCAdresar&) {
        key(Qt::Key_P);
        key(Qt::Key_Delete);
        EXPECT_EQ(presenter.count(), 2);
        key(Qt::Key_Return);
        key(Qt::Key_Escape);
    });
    expect<TfrmCAdresarPridaj>([](TfrmCAdresarPridaj& f) {
        EXPECT_TRUE(f.eDBMeno->ReadOnly());
        EXPECT_TRUE(f.btnNezapis->isHidden());
        key(Qt::Key_F12);
    });
    QTest::keyClick(main.get(), 'a');
    EXPECT_EQ(scalar(u"select count(*) from adresar"_s).toInt(), 1);
}

TEST_F(HlavneOkno, OpensTheJournalAndItsTwoCodeListsUnderTheirRights)
{
    // This workstation is granted the journal and the document types, and nothing else.
    exec(u"insert into pristupy (jedin, computer_name, dennik_select, druhy_dokladov_select) values (1, '%1', 1, 1)"_s
             .arg(platform::computerName()));
    auto main = openMain();
    QStringList titles;
    expect<TfrmEDennik>([&](TfrmEDennik& list) {
        titles << list.windowTitle();
        key(Qt::Key_Escape);
    });
    expect<TfrmCDruhyDokladov>([&](TfrmCDruhyDokladov& list) {
        titles << list.windowTitle();
        key(Qt::Key_Escape);
    });
    // The journal opens on 6 and the document types on d. The titles are collected in the order
    // the windows opened.
    QTest::keyClick(main.get(), '6');
    QTest::keyClick(main.get(), 'd');
    EXPECT_EQ(titles, (QStringList{u"Evidencia financií"_s, u"Číselník druhov dokladov"_s}));
    EXPECT_TRUE(presenter.empty());
    // No right to the breakdown on this workstation.
    QTest::keyClick(main.get(), 'c');
    EXPECT_EQ(texts(), QStringList{u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s});
}

TEST_F(HlavneOkno, SettingsAndRightsOpenFromTheirLettersUnderTheirRights)
{
    auto main = openMain();
    EXPECT_TRUE(main->btnNastavenia->isEnabled());
    EXPECT_TRUE(main->btnPristupovePrava->isEnabled());
    expect<TfrmNNastavenia>([](TfrmNNastavenia& f) {
        // The settings form is its own top-level window rather than a widget embedded in another.
        EXPECT_EQ(&f, f.window());
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'n');
    expect<TfrmNPristupy>([](TfrmNPristupy& list) {
        EXPECT_EQ(list.windowTitle(), u"Nastavenie prístupových práv"_s);
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'p');
    EXPECT_TRUE(presenter.empty());

    // A workstation that may see the rights but not the settings.
    exec(u"insert into pristupy (jedin, computer_name, pristupy_select) values (1, '%1', 1)"_s
             .arg(platform::computerName()));
    // The old main window is destroyed first. The new one reads the rights row inserted above: n
    // is now refused while p still opens the rights list.
    main.reset();
    main = openMain();
    QTest::keyClick(main.get(), 'n');
    EXPECT_EQ(texts(), QStringList{u"Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."_s});
    expect<TfrmNPristupy>([](TfrmNPristupy&) { key(Qt::Key_Escape); });
    QTest::keyClick(main.get(), 'p');
}

} // namespace

// The main window: start sequence, buttons and rights, closing, and the
// failures that end in the exception report.
#include "shell/main_window.h"

#include "controls/kvo_button.h"
#include "platform/computer_name.h"
#include "platform/user_store.h"
#include "core/access_rights.h"
#include "framework/forms/key_help.h"
#include "core/messages.h"
#include "shell/exception_dialog.h"
#include "shell/upgrade_runner.h"
#include "core/program_config.h"
#include "tests/support/private_server.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::RecordingPresenter;

namespace {

// A module window that only records that it lived.
class FakeModuleWindow : public QWidget {
public:
    FakeModuleWindow() { setObjectName(QStringLiteral("fakeModule")); }
};

// Each test gets a fresh temporary folder and an Environment whose hooks record instead of acting.
// afterConnect counts its calls and notes whether IBD was already connected. runModal runs no
// event loop; it only keeps the widget and notes whether the main window was visible.
// keyboardModifiers returns the test's modifiers, and openUrl logs each URL and returns urlOpens.
// Exception dialogs are caught into reports and reportClasses, so no test blocks on a dialog.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the user store inside the temporary folder; TearDown sets the name back to empty.
        platform::UserStore::setFileName(dir.filePath(QStringLiteral("user.ini")));
        // Resets the global configuration, so an ini path from an earlier test is not carried
        // over.
        ProgramConfig = TProgramConfig();
        // The window puts its ini and default database next to this path: the first test expects
        // Vovezaduva.ini and Data/Vovezaduva.fdb in the same folder.
        env.programPath = dir.filePath(QStringLiteral("Vovezaduva"));
        env.modules.clear();
        // Returns afterConnectResult, which a test may set to EndProgram;
        // connectedDuringAfterConnect shows that the hook runs only after the connection is open.
        env.afterConnect = [this](shell::AfterConnectContext& ctx) {
            ++afterConnectCalls;
            connectedDuringAfterConnect = ctx.IBD.isConnected();
            return afterConnectResult;
        };
        // mainVisibleWhileModal starts true and only this hook can make it false, so a false value
        // after a click proves that a module window reached runModal while the main window was
        // hidden.
        env.runModal = [this](QWidget* w) {
            shownModally = w;
            mainVisibleWhileModal = frmMain && frmMain->isVisible();
        };
        env.keyboardModifiers = [this] { return modifiers; };
        env.openUrl = [this](const QUrl& url) {
            openedUrls << url;
            return urlOpens;
        };
        // The previous runner is kept so TearDown can put it back; reportClasses stores the first
        // line of each report.
        previousRunner = shell::setExceptionDialogRunner([this](shell::TExceptionDialog& d) {
            reports << d.message();
            reportClasses << d.report().value(0);
        });
    }

    void TearDown() override
    {
        shell::setExceptionDialogRunner(previousRunner);
        platform::UserStore::setFileName(QString());
        // Tests change the global rights directly or through afterConnect; this resets them for
        // the next test.
        NastavPristupy(true);
    }

    QString iniFile() const { return dir.filePath(QStringLiteral("Vovezaduva.ini")); }

    void writeIni(const QByteArray& text)
    {
        QFile f(iniFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QByteArray iniText() const
    {
        QFile f(iniFile());
        // A missing file gives an empty array, so the comparison fails instead of the read
        // throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // An ini pointing at a ready database.
    void useDatabase(const QString& path, bool shiftForClose = false)
    {
        writeIni("[Settings]\nShiftForClose=" + QByteArray(shiftForClose ? "1" : "0") + "\nDatabase="
                 + path.toUtf8() + "\n");
    }

    void addModule(const char* button)
    {
        // Each click builds a new window; lastModule is a QPointer, so it reads null once that
        // window is deleted, which lets tests check the window was destroyed.
        env.modules.push_back({QString::fromLatin1(button), [this] {
                                   auto* w = new FakeModuleWindow;
                                   lastModule = w;
                                   return w;
                               }});
    }

    QTemporaryDir dir;
    TfrmMain::Environment env;
    RecordingPresenter presenter;
    // What the openUrl hook reports; false acts as a desktop without a mail client.
    bool urlOpens = true;
    shell::ExceptionDialogRunner previousRunner;
    QStringList reports;
    QStringList reportClasses;
    int afterConnectCalls = 0;
    bool connectedDuringAfterConnect = false;
    shell::AfterConnectResult afterConnectResult = shell::AfterConnectResult::Continue;
    // QPointer for the same reason as lastModule: it turns null once the modal window is deleted.
    QPointer<QWidget> shownModally;
    QPointer<QWidget> lastModule;
    bool mainVisibleWhileModal = true;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QList<QUrl> openedUrls;
};

} // namespace

TEST_F(MainWindow, FirstStartInAnEmptyFolderCreatesConfigurationAndDatabase)
{
    // The constructor runs the whole start sequence. With no ini it asks about Data/Vovezaduva.fdb
    // next to the program, and the recording presenter takes the default answer, which is Yes.
    TfrmMain w(env);

    // The question, asked grey, Yes the default; answered Yes by the default.
    ASSERT_EQ(presenter.count(), 1);
    // Native separators, because the question shows the path as the platform writes it.
    const QString database = QDir::toNativeSeparators(dir.filePath(QStringLiteral("Data/Vovezaduva.fdb")));
    EXPECT_EQ(presenter.last().text, QStringLiteral("Databáza %1 neexistuje. Vytvoriť novú databázu?").arg(database));
    EXPECT_EQ(presenter.last().style, MessageRequest::Style::Gray);
    EXPECT_EQ(presenter.last().type, mtConfirmation);
    EXPECT_EQ(presenter.last().buttons, TMsgDlgButtons(mbYes | mbNo));
    EXPECT_EQ(presenter.last().defaultResult, mrYes);

    EXPECT_TRUE(reports.isEmpty()) << qPrintable(reports.join(QLatin1Char('\n')));
    EXPECT_TRUE(QFile::exists(database));
    EXPECT_TRUE(w.IBD.isConnected());
    // Made at the supported version: nothing for the upgrade window to do.
    fb::Transaction version(w.IBD);
    // A database created new is already at SupportedVersion, so no upgrade step runs.
    EXPECT_EQ(shell::ZistiVerziu(version), shell::SupportedVersion());
    EXPECT_EQ(afterConnectCalls, 1);
    EXPECT_TRUE(connectedDuringAfterConnect);

    // Ends with a separator, so Reports and Zalohy are appended directly to the program's folder.
    const QString folder = QDir::toNativeSeparators(dir.path() + QLatin1Char('/'));
    // The whole ini the window writes, keys in this order, with the default user and password it
    // fills in.
    EXPECT_EQ(iniText(), ("[Settings]\nShiftForClose=0\nDatabase=" + database + "\nUser_Name=SYSDBA\n"
                          "Password=plovinder\nReports=" + folder + "Reports\nBackups=" + folder + "Zalohy\n")
                             .toUtf8());
    EXPECT_EQ(ProgramConfig.IniFile, iniFile());
}

// A start after the first one: a missing database is a mistyped or unmounted
// path far more often than a wish for an empty one, so No is the default.
TEST_F(MainWindow, ALaterStartAsksForAMissingDatabaseWithNoAsTheDefault)
{
    // Both the file and its folder are missing.
    const QString missing = dir.filePath(QStringLiteral("Inde/Vovezaduva.fdb"));
    useDatabase(missing);
    // Every right is cleared first, so the all-true check below shows that the window granted them
    // itself before connecting.
    NastavPristupy(false);
    TfrmMain w(env);
    // Two messages: the creation question, answered with its default No, then the open error.
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.requests[0].text, QStringLiteral("Databáza %1 neexistuje. Vytvoriť novú databázu?").arg(missing));
    EXPECT_EQ(presenter.requests[0].defaultResult, mrNo);
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Answering No creates neither the database nor its folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).absolutePath()));
    // Then the open fails and says so in the program's words.
    EXPECT_EQ(presenter.requests[1].code, 3032);
    EXPECT_TRUE(reports.isEmpty()) << qPrintable(reports.join(QLatin1Char('\n')));
    EXPECT_FALSE(w.IBD.isConnected());
    EXPECT_EQ(afterConnectCalls, 0);
    // A failed open does not end the program: the window still shows, just without a connection.
    EXPECT_FALSE(w.endProgram());
    // Rights were granted before connecting and stay so.
    EXPECT_TRUE(std::all_of(PristupovePrava.begin(), PristupovePrava.end(), [](bool r) { return r; }));
    w.show();
    EXPECT_TRUE(w.isVisible());
}

// Whatever keeps the database from opening is told in the program's words
// with the database name whole, not as the server's text in the exception
// report; the window opens without a connection.
TEST_F(MainWindow, ADatabaseThatCannotBeOpenedIsToldWithItsWholeName)
{
    // The wrong-password case needs a running server, so it is added only when one is available.
    std::unique_ptr<testsupport::PrivateServer> server;
    if (testsupport::PrivateServer::available())
        server = std::make_unique<testsupport::PrivateServer>();
    struct Case {
        const char* name;
        QString database;
        QByteArray extra;  // more lines of the ini
        QString reason;    // a line of the message
    };
    QString noFile;
    // The reason texts are read from the program's own string resources by key, so the test
    // follows them rather than copying them.
    LoadRCDataString(QStringLiteral("ERR3034"), true, noFile);
    QString noServer;
    LoadRCDataString(QStringLiteral("ERR3035"), true, noServer);
    QString login;
    LoadRCDataString(QStringLiteral("IBERR335544472"), true, login);
    std::vector<Case> cases = {
        {"a folder where the file should be", dir.filePath(QStringLiteral("Priecinok.fdb")), {}, noFile},
        // Nobody listens on port 1 of this machine: refused at once.
        {"no server", QStringLiteral("127.0.0.1/1:/data/none.fdb"), {}, noServer},
    };
    // A folder with the database's file name, so the path exists but is not a database.
    QDir().mkpath(dir.filePath(QStringLiteral("Priecinok.fdb")));
    if (server)
        cases.push_back({"a wrong password", server->databaseName(server->folder() + QStringLiteral("/x.fdb")),
                         "Password=zle\n", login});
    for (const Case& c : cases) {
        presenter.clear();
        reports.clear();
        // Each case writes a new ini; extra adds lines such as a wrong Password.
        writeIni("[Settings]\nShiftForClose=0\nDatabase=" + c.database.toUtf8() + "\n" + c.extra);
        // A new window for each case. afterConnectCalls is never reset, so it is still 0 only if
        // no case connected.
        TfrmMain w(env);
        EXPECT_TRUE(reports.isEmpty()) << c.name << ": " << qPrintable(reports.join(QLatin1Char('\n')));
        ASSERT_EQ(presenter.count(), 1) << c.name;  // a server path is never offered for creation
        EXPECT_EQ(presenter.last().code, 3032) << c.name;
        EXPECT_EQ(presenter.last().type, mtError) << c.name;
        // The name must appear whole, on a line of its own between CR LF pairs.
        EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("Databázu\r\n%1\r\nnie je možné otvoriť.").arg(c.database)))
            << c.name << ": " << qPrintable(presenter.last().text);
        EXPECT_TRUE(presenter.last().text.contains(c.reason)) << c.name << ": " << qPrintable(presenter.last().text);
        EXPECT_FALSE(w.IBD.isConnected()) << c.name;
        EXPECT_EQ(afterConnectCalls, 0) << c.name;
    }
}

// Started without a connection: a module button says so and offers to connect
// again instead of opening a list that fails from inside.
TEST_F(MainWindow, AModuleButtonWithoutAConnectionOffersToConnectAgain)
{
    // This file does not exist at start-up, so the window starts without a connection.
    const QString later = dir.filePath(QStringLiteral("Neskor.fdb"));
    useDatabase(later);
    addModule("btnAdresar");
    // The queued No answers the creation question.
    presenter.answer(mrNo);  // not created now
    TfrmMain w(env);
    ASSERT_FALSE(w.IBD.isConnected());
    w.show();

    presenter.clear();
    // No to the reconnect question: nothing is opened.
    presenter.answer(mrNo);
    w.btnAdresar->click();
    ASSERT_EQ(presenter.count(), 1);
    QString question;
    LoadRCDataString(QStringLiteral("ERR3031"), true, question);
    EXPECT_EQ(presenter.last().text, question);
    EXPECT_EQ(question, QStringLiteral("Program nie je pripojený k databáze. Pripojiť znova?"));
    // Still true, so runModal was never called.
    EXPECT_TRUE(mainVisibleWhileModal) << "no module window was shown";

    // The database is there now (the disk was mounted): Yes connects and opens the module.
    testsupport::TestDatabase tdb;
    // Puts a ready database at the configured path before the second click.
    ASSERT_TRUE(QFile::copy(tdb.path(), later));
    presenter.clear();
    // Yes reconnects, runs afterConnect once, and then opens the module.
    presenter.answer(mrYes);
    w.btnAdresar->click();
    EXPECT_TRUE(w.IBD.isConnected());
    EXPECT_EQ(afterConnectCalls, 1);
    EXPECT_FALSE(mainVisibleWhileModal) << "the module window was shown";
}

TEST_F(MainWindow, UnwritableConfigurationEndsInTheReportBeforeConnecting)
{
    // A folder at the ini path makes writing it fail. This goes to the exception report, and
    // databaseName is never set.
    ASSERT_TRUE(QDir().mkpath(iniFile()));  // a folder where the file should be
    TfrmMain w(env);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], QStringLiteral("Nie je možné zapísať do %1.").arg(iniFile()));
    EXPECT_TRUE(w.IBD.databaseName.isEmpty());
    EXPECT_FALSE(w.IBD.isConnected());
}

TEST_F(MainWindow, AfterConnectMayEndTheProgram)
{
    testsupport::TestDatabase tdb;
    useDatabase(tdb.path());
    // The hook's result alone decides endProgram.
    afterConnectResult = shell::AfterConnectResult::EndProgram;
    TfrmMain w(env);
    EXPECT_TRUE(w.endProgram());
}

TEST_F(MainWindow, ButtonsCaptionsOrderColumnsAndTitle)
{
    testsupport::TestDatabase tdb;
    useDatabase(tdb.path());
    addModule("btnAdresar");
    TfrmMain w(env);
    w.show();

    const QStringList captions{
        QStringLiteral("&1. Objednávky"),      QStringLiteral("&2. Výrobné čísla"),  QStringLiteral("&3. Reklamácie"),
        QStringLiteral("&4. Servis"),          QStringLiteral("&5. Výkony"),         QStringLiteral("&6. Financie"),
        QStringLiteral("&7. Pošta"),           QStringLiteral("&A. Adresár"),        QStringLiteral("&D. Druhy dokladov"),
        QStringLiteral("&C. Členenie financií"), QStringLiteral("&U. Ukladacie značky"),
        QStringLiteral("&P. Prístupové práva"), QStringLiteral("&N. Nastavenia"),    QStringLiteral("&Z. Zálohovanie"),
        QStringLiteral("&8. Prehľad")};
    // Table order: entries 0–6 are the left column "1."–"7.", entries 7–13 are the right column of
    // letters, and entry 14, "8. Prehľad", goes to the bottom of the left column.
    const auto& table = shell::mainButtons();
    ASSERT_EQ(table.size(), size_t(15));
    TKvoBtn* first = w.button(QString::fromLatin1(table[0].name));
    QWidget* cursor = first;
    for (size_t i = 0; i < table.size(); ++i) {
        TKvoBtn* b = w.button(QString::fromLatin1(table[i].name));
        ASSERT_NE(b, nullptr) << table[i].name;
        EXPECT_EQ(b->text(), captions[int(i)]);
        EXPECT_EQ(b->iconSize(), QSize(32, 32));
        EXPECT_FALSE(b->icon().pixmap(32, 32).isNull());
        // Only the registered module can be opened.
        EXPECT_EQ(b->isEnabled(), b == w.btnAdresar) << table[i].name;
        // Left column 1..8, right column A..Z, each from the top down.
        const TKvoBtn* columnHead = w.button(QString::fromLatin1(table[i < 7 || i == 14 ? 0 : 7].name));
        EXPECT_EQ(b->x(), columnHead->x());
        // Most entries sit below the one before. Entry 14 sits below entry 6. Entries 0 and 7 head
        // their columns, so they are not checked here.
        if (i % 7) {
            EXPECT_GT(b->y(), w.button(QString::fromLatin1(table[i - 1].name))->y());
        } else if (i == 14) {
            EXPECT_GT(b->y(), w.button(QString::fromLatin1(table[6].name))->y());
        }
        if (i > 0) {
            // Widgets that take no focus are skipped, so tab order must go from each button
            // straight to the next one in table order.
            cursor = cursor->nextInFocusChain();
            while (cursor->focusPolicy() == Qt::NoFocus)
                cursor = cursor->nextInFocusChain();
            EXPECT_EQ(cursor, b) << "tab order at " << table[i].name;
        }
    }
    // The numbered column is on the left.
    EXPECT_LT(w.btnObjednavky->x(), w.btnAdresar->x());
    // The version text comes from the same build definition the version-resource test uses.
    EXPECT_EQ(w.JvHotLinkApplicationName->text(), QStringLiteral("Vovezaduva - verzia " VOVEZADUVA_TEST_VERSION));
    // Not resizable.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
}

TEST_F(MainWindow, TheProgramsOwnAfterConnectLoadsThisWorkstationsRights)
{
    // A database at the supported version: no upgrade window, no message.
    testsupport::TestDatabase tdb(testsupport::TestDatabase::Level::Supported);
    // The row for this computer, using the first 50 characters of its name, grants only
    // adresar_select. Adresar should open and Prístupové práva should be refused.
    tdb.exec(QStringLiteral("insert into pristupy (jedin, computer_name, adresar_select) values (1, '%1', 1)")
                 .arg(platform::computerName().left(50)));
    useDatabase(tdb.path());
    addModule("btnAdresar");
    addModule("btnPristupovePrava");
    // Without a test hook, the window runs its own after-connect step, which reads the rights from
    // the database.
    env.afterConnect = nullptr;
    TfrmMain w(env);
    EXPECT_TRUE(reports.isEmpty()) << qPrintable(reports.join(QLatin1Char('\n')));
    EXPECT_EQ(presenter.count(), 0);
    EXPECT_FALSE(w.endProgram());
    w.show();

    w.btnAdresar->click();
    EXPECT_FALSE(mainVisibleWhileModal);
    // This row does not grant the rights module, so the refusal is shown.
    w.btnPristupovePrava->click();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."));
}

TEST_F(MainWindow, ModuleButtonHidesOpensDestroysAndShowsAgain)
{
    testsupport::TestDatabase tdb;
    useDatabase(tdb.path());
    addModule("btnAdresar");
    TfrmMain w(env);
    w.show();
    w.btnAdresar->click();
    EXPECT_FALSE(mainVisibleWhileModal);
    // runModal got the window, and it was deleted once runModal returned.
    EXPECT_EQ(shownModally.data(), nullptr);  // destroyed after it closed
    EXPECT_FALSE(lastModule);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(presenter.count(), 0);

    // Each opening is a new window.
    w.btnAdresar->click();
    // The second click built another window, and it was deleted again.
    EXPECT_FALSE(lastModule);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindow, RefusedButtonSaysSoAndOpensNothing)
{
    testsupport::TestDatabase tdb;
    useDatabase(tdb.path());
    addModule("btnAdresar");
    addModule("btnZalohovanie");
    env.afterConnect = [](shell::AfterConnectContext& ctx) {
        // Every right is cleared, as for a workstation without a row.
        NastavPristupy(ctx.rights, false);  // a workstation without a rights row
        return shell::AfterConnectResult::Continue;
    };
    TfrmMain w(env);
    w.show();
    w.btnAdresar->click();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("Nemáte oprávnenie prístupu, alebo použitie tejto funkcie."));
    EXPECT_EQ(presenter.last().style, MessageRequest::Style::Red);
    EXPECT_EQ(presenter.last().type, mtError);
    EXPECT_FALSE(shownModally);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(lastModule.data(), nullptr);

    // The backup button tests no right.
    w.btnZalohovanie->click();
    // The count stays at 1 because the backup button opens with no rights check.
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_FALSE(mainVisibleWhileModal);
}

TEST_F(MainWindow, AFailingModuleWindowStillBringsTheMainWindowBack)
{
    testsupport::TestDatabase tdb;
    useDatabase(tdb.path());
    // The factory throws; the exception leaves click(), yet the main window must be visible again.
    env.modules.push_back({QStringLiteral("btnAdresar"), []() -> QWidget* { throw std::runtime_error("zlyhanie"); }});
    TfrmMain w(env);
    w.show();
    EXPECT_THROW(w.btnAdresar->click(), std::runtime_error);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindow, ButtonLettersWorkWithoutAlt)
{
    testsupport::TestDatabase tdb;
    useDatabase(tdb.path());
    addModule("btnAdresar");
    TfrmMain w(env);
    w.show();
    // A plain A, with no Alt, opens Adresár.
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_FALSE(mainVisibleWhileModal);
    EXPECT_TRUE(w.isVisible());
    mainVisibleWhileModal = true;
    QTest::keyClick(&w, Qt::Key_1);  // orders: not in the program, nothing happens
    EXPECT_TRUE(mainVisibleWhileModal);
}

// "8. Prehľad" sits beside the module buttons: its key, and the refusal
// when the workstation may list neither the cases nor the journal.
TEST_F(MainWindow, EightOpensTheOverviewUnlessNoneOfItsListsIsAllowed)
{
    testsupport::TestDatabase tdb;
    useDatabase(tdb.path());
    addModule("btnPrehlad");
    // The overview opens if either DENNIK_SELECT or REKLAMACIE_SELECT is allowed; with neither,
    // there is exactly one refusal.
    struct Case {
        std::vector<TPravo> allowed;
        bool opens;
    } cases[] = {
        {{DENNIK_SELECT}, true},
        {{REKLAMACIE_SELECT}, true},
        {{}, false},
    };
    for (const Case& c : cases) {
        // Captures the case by reference, which is safe because the window using the hook is built
        // and dropped within the same loop pass.
        env.afterConnect = [&c](shell::AfterConnectContext& ctx) {
            NastavPristupy(ctx.rights, false);
            for (TPravo r : c.allowed)
                ctx.rights[std::size_t(r)] = true;
            return shell::AfterConnectResult::Continue;
        };
        // Resets the recorders between cases, since each case builds a new window.
        presenter.requests.clear();
        lastModule = nullptr;
        mainVisibleWhileModal = true;
        TfrmMain w(env);
        w.show();
        EXPECT_EQ(w.btnPrehlad->text(), QStringLiteral("&8. Prehľad"));
        QTest::keyClick(&w, Qt::Key_8);
        EXPECT_EQ(!mainVisibleWhileModal, c.opens);
        EXPECT_EQ(presenter.count(), c.opens ? 0 : 1);
        EXPECT_TRUE(w.isVisible());
    }
}

// Every button of the module table answers to a key of its own, and F1
// lists each one that can be pressed.
TEST_F(MainWindow, EachButtonHasItsOwnKeyListedUnderF1)
{
    testsupport::TestDatabase tdb;
    useDatabase(tdb.path());
    // Registers every button, so all of them are enabled and listed.
    for (const shell::MainButton& b : shell::mainButtons())
        addModule(b.name);
    TfrmMain w(env);
    QStringList keys;
    for (const framework::KeyHelpRow& row : w.KeyHelp())
        keys << row.keys;
    for (const shell::MainButton& b : shell::mainButtons()) {
        const QString caption = QString::fromUtf8(b.caption);
        // The character after "&", e.g. "&A. Adresár" gives "A"; a count of 1 means exactly one
        // help row has that key.
        const QString key = caption.mid(caption.indexOf(QLatin1Char('&')) + 1, 1);
        EXPECT_EQ(keys.count(key), 1) << b.name << " " << qPrintable(key);
    }
}

TEST_F(MainWindow, EscapeAndShiftForClose)
{
    testsupport::TestDatabase tdb;
    struct Case {
        bool shiftForClose;
        Qt::KeyboardModifiers held;
        bool closes;
    } cases[] = {
        {false, Qt::NoModifier, true},
        {true, Qt::NoModifier, false},
        {true, Qt::ShiftModifier, true},
    };
    // Escape closes unless ShiftForClose is on; then only Shift+Escape closes, and plain Escape
    // minimizes.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ShiftForClose=" << c.shiftForClose << " shift=" << (c.held != 0));
        useDatabase(tdb.path(), c.shiftForClose);
        TfrmMain w(env);
        w.show();
        // The window reads Shift through the keyboardModifiers hook, not from the key event, so
        // Escape is sent bare while the hook reports Shift.
        modifiers = c.held;
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(!w.isVisible(), c.closes);
        if (!c.closes) {
            EXPECT_TRUE(w.isMinimized());
        }
        // The close box goes the same way.
        w.showNormal();
        // close() returns false when the close is refused, under the same rule as Escape.
        EXPECT_EQ(!w.close(), !c.closes);
    }

    // Escape with a modifier is not a close.
    useDatabase(tdb.path(), false);
    // With ShiftForClose off, Ctrl+Escape must still not close.
    TfrmMain w(env);
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindow, SessionEndIgnoresShiftForClose)
{
    testsupport::TestDatabase tdb;
    useDatabase(tdb.path(), true);
    TfrmMain w(env);
    w.show();
    // After the session-end query returns 1, close succeeds even with ShiftForClose=1 and no Shift
    // held.
    EXPECT_EQ(w.WMQueryEndSession(), 1);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindow, HotLinksOpenTheWebAndAMessage)
{
    testsupport::TestDatabase tdb;
    useDatabase(tdb.path());
    TfrmMain w(env);
    w.show();
    // Both links go through the openUrl hook, so nothing is really opened.
    QTest::mouseClick(w.JvHotLinkWeb, Qt::LeftButton);
    QTest::mouseClick(w.JvHotLinkeMail, Qt::LeftButton);
    ASSERT_EQ(openedUrls.size(), 2);
    EXPECT_EQ(openedUrls[0], QUrl(QStringLiteral("http://www.vovezaduva.sk")));
    EXPECT_EQ(openedUrls[1], QUrl(QStringLiteral("mailto:podpora@vovezaduva.sk")));
    EXPECT_TRUE(presenter.requests.empty());

    // A desktop without a mail client: the program says so in its own words.
    urlOpens = false;
    // The hook reports failure, so a message with code 1050 is shown instead of a silent nothing.
    QTest::mouseClick(w.JvHotLinkeMail, Qt::LeftButton);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().code, 1050);
    EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("E-mailový program sa nepodarilo otvoriť.")));
}

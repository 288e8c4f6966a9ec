// The upgrade run, its window and the --upgrade command on real databases.
#include "db/upgrade_catalogue.h"
#include "platform/fb/error.h"
#include "shell/upgrade_command.h"
#include "shell/upgrade_runner.h"
#include "shell/upgrade_window.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/test_database.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using testsupport::RecordingPresenter;
using testsupport::TestDatabase;

namespace {

// The log lines the tests expect: kCheck opens the log of every run shown here, and kEnd closes
// it, whether the run upgrades, fails, throws or is refused.
const QString kCheck = QStringLiteral("Kontrola počtu pripojených užívateľov");
const QString kEnd = QStringLiteral("Aktualizácia databázy bola ukončená.");
// When another attachment is present, these two lines follow kCheck where "--- OK" would stand. No
// script runs.
const QString kRefused1 = QStringLiteral("CHYBA - Všetci musia ukončiť sprácu s programom.");
const QString kRefused2 = QStringLiteral("Po ukončení práce, znova zatlačte tlačidlo aktualizácie");

// Each call builds a new table from loadUpgradeCatalogue, so a test can remove or rewrite rows
// without affecting another test's catalogue.
db::MemoryTable catalogue()
{
    db::MemoryTable md;
    db::loadUpgradeCatalogue(md);
    return md;
}

// Finds the row whose VERSION_NUMBER is version and overwrites column 1 of that row, the script
// the run executes for that version. The version must be in the catalogue.
void replaceScript(db::MemoryTable& md, int version, const QString& script)
{
    md.rows[md.locate(QStringLiteral("VERSION_NUMBER"), version)][1] = script;
}

// filter matches by substring, so the indented "  --- aktualizácia na verziu N" lines are kept and
// the check and end lines are not. The size of the result is the number of scripts the run
// started.
QStringList versionLines(const QStringList& log)
{
    return log.filter(QStringLiteral("--- aktualizácia na verziu"));
}

// The tests read this count as the number of versions applied so far.
int recordedVersions(TestDatabase& t)
{
    return t.scalar(QStringLiteral("select count(*) from database_updates")).toInt();
}

} // namespace

// A base database reports version 0. The log holds kCheck, "--- OK", one line per version and
// kEnd, so a supported version of 10 would give 13 lines, with versions 1 to 10 at indexes 2 to
// 11.
TEST(UpgradeRun, BringsABaseDatabaseToTheSupportedVersionOneScriptAtATime)
{
    TestDatabase t;
    RecordingPresenter presenter;
    const db::MemoryTable md = catalogue();
    QStringList log;
    // The callback only collects the lines. No message reaches the presenter on success, as the
    // check on the presenter confirms.
    shell::UpgradeRun run(t.db(), md, [&log](const QString& line) { log << line; });
    EXPECT_EQ(run.ZistiVerziu(), 0);
    ASSERT_TRUE(run.run(VOVEZADUVA_TEST_SUPPORTED));
    EXPECT_EQ(run.ZistiVerziu(), VOVEZADUVA_TEST_SUPPORTED);
    EXPECT_TRUE(presenter.empty());
    ASSERT_EQ(log.size(), VOVEZADUVA_TEST_SUPPORTED + 3);
    EXPECT_EQ(log[0], kCheck);
    EXPECT_EQ(log[1], QStringLiteral("--- OK"));
    EXPECT_EQ(log[2], QStringLiteral("  --- aktualizácia na verziu 1"));
    EXPECT_EQ(log[VOVEZADUVA_TEST_SUPPORTED + 1], QStringLiteral("  --- aktualizácia na verziu %1").arg(VOVEZADUVA_TEST_SUPPORTED));
    EXPECT_EQ(log.last(), kEnd);
    // Applied versions are not applied again; a gap is refused.
    EXPECT_TRUE(run.UpdateDatabase(50));
    // Asking for supported+2 skips supported+1, so it is refused and the count of recorded
    // versions stays at the supported version.
    EXPECT_FALSE(run.UpdateDatabase(VOVEZADUVA_TEST_SUPPORTED + 2));
    EXPECT_EQ(recordedVersions(t), VOVEZADUVA_TEST_SUPPORTED);
}

// A script that fails is rolled back alone: what came before it stays, and the
// next run starts again at the failed version.
TEST(UpgradeRun, FailedScriptKeepsEarlierVersionsAndTheNextRunContinuesThere)
{
    // Script 5 is replaced in each case, so run(8) applies versions 1 to 4 before it fails. The
    // cases differ only in whether the run throws fb::Error or returns false.
    const struct {
        const char* what;
        const char* script;
        bool propagates;  // VypisChybu does not know the error
        long message;     // what VypisChybu showed
    } cases[] = {
        {"invalid SQL", "create generatr broken;", true, 335544569},
        {"order in an open state", "delete from objednavky", false, 2001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t;
        // The second case's delete has this row to act on. The later count of 1 shows the delete
        // was rolled back together with its script.
        t.exec(QStringLiteral("insert into objednavky (jedin, stav) values (1, 0)"));
        RecordingPresenter presenter;
        db::MemoryTable broken = catalogue();
        replaceScript(broken, 5, QLatin1String(c.script));
        QStringList log;
        shell::UpgradeRun run(t.db(), broken, [&log](const QString& line) { log << line; });
        if (c.propagates)
            EXPECT_THROW(run.run(8), fb::Error);
        else
            EXPECT_FALSE(run.run(8));
        // The end line is written even when the run throws.
        EXPECT_EQ(log.last(), kEnd);
        EXPECT_EQ(recordedVersions(t), 4);
        EXPECT_EQ(run.ZistiVerziu(), 4);
        // Request 0 shows the failing statement as an error. Request 1 carries the error code the
        // test expects, c.message.
        ASSERT_GE(presenter.count(), 2);
        EXPECT_EQ(presenter.requests[0].text, QStringLiteral("Chyba v príkaze:\r\n\r\n") + QLatin1String(c.script));
        EXPECT_EQ(presenter.requests[0].type, mtError);
        EXPECT_EQ(presenter.requests[1].code, c.message);
        // Nothing of the failed script stayed behind.
        EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from objednavky")).toInt(), 1);

        // A new run with the unaltered catalogue starts at version 5 and logs four version lines,
        // 5 to 8. database_updates then holds 8 distinct versions.
        const db::MemoryTable md = catalogue();
        log.clear();
        shell::UpgradeRun again(t.db(), md, [&log](const QString& line) { log << line; });
        EXPECT_TRUE(again.run(8));
        EXPECT_EQ(versionLines(log).value(0), QStringLiteral("  --- aktualizácia na verziu 5"));
        EXPECT_EQ(versionLines(log).size(), 4);
        EXPECT_EQ(t.scalar(QStringLiteral("select count(distinct version) from database_updates")).toInt(), 8);
    }
}

// With the row for version 3 gone, versions 1 and 2 apply and the run returns false without
// throwing. A single message names the missing script.
TEST(UpgradeRun, ScriptMissingFromTheCatalogueStopsTheRun)
{
    TestDatabase t;
    RecordingPresenter presenter;
    db::MemoryTable md = catalogue();
    md.rows.removeAt(md.locate(QStringLiteral("VERSION_NUMBER"), 3));
    QStringList log;
    shell::UpgradeRun run(t.db(), md, [&log](const QString& line) { log << line; });
    EXPECT_FALSE(run.run(6));
    EXPECT_EQ(run.ZistiVerziu(), 2);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("update script not found"));
}

TEST(UpgradeRun, AnotherAttachmentRefusesTheRunAndNothingIsWritten)
{
    TestDatabase t;
    RecordingPresenter presenter;
    // A second attachment to the same file counts as another user, so the check refuses the run.
    const auto other = t.attachAgain();
    const db::MemoryTable md = catalogue();
    QStringList log;
    shell::UpgradeRun run(t.db(), md, [&log](const QString& line) { log << line; });
    EXPECT_FALSE(run.run(VOVEZADUVA_TEST_SUPPORTED));
    EXPECT_EQ(log, (QStringList{kCheck, kRefused1, kRefused2, kEnd}));
    EXPECT_EQ(recordedVersions(t), 0);
    // VYROBNE_CISLA does not exist afterwards, so no schema change from the scripts was made.
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'VYROBNE_CISLA'"))
                  .toInt(),
              0);
    EXPECT_TRUE(presenter.empty());
}

// The window: refused while someone else is attached, the button works again,
// and a second press after the other has left upgrades and closes the window.
TEST(TfrmUpdate, RefusesThenUpgradesOnTheSecondPress)
{
    // The second attachment makes the first press fail the check.
    TestDatabase t;
    RecordingPresenter presenter;
    auto other = t.attachAgain();
    shell::TfrmUpdate form(t.db());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Aktualizácia databázy..."));
    EXPECT_EQ(form.btnGo->text(), QStringLiteral("Aktualizuj"));
    EXPECT_FALSE(form.endProgram());

    // form.exec() blocks in its own event loop, so the clicks are queued to run once that loop is
    // going.
    QTimer::singleShot(0, &form, [&] {
        QTest::mouseClick(form.btnGo, Qt::LeftButton);
        EXPECT_TRUE(form.btnGo->isEnabled());
        QStringList lines;
        for (int i = 0; i < form.lb->count(); ++i)
            lines << form.lb->item(i)->text();
        EXPECT_EQ(lines, (QStringList{kCheck, kRefused1, kRefused2, kEnd}));
        EXPECT_EQ(form.lb->currentRow(), form.lb->count() - 1);
        EXPECT_TRUE(form.isVisible());

        // Dropping the other attachment lets the second press pass the check. A successful run
        // accepts the dialog, which ends exec with Accepted.
        other.reset();
        QTest::mouseClick(form.btnGo, Qt::LeftButton);
    });
    // If the window never closes, exec returns Rejected and the test fails instead of blocking.
    QTimer::singleShot(60000, &form, &QDialog::reject);  // never hang the suite
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.ZistiVerziu(), VOVEZADUVA_TEST_SUPPORTED);
    EXPECT_EQ(form.lb->item(form.lb->count() - 1)->text(), kEnd);
    EXPECT_TRUE(presenter.empty());
}

TEST(TfrmUpdate, TooFewScriptsForTheSupportedVersionEndsTheProgram)
{
    TestDatabase t;
    RecordingPresenter presenter;
    db::MemoryTable md = catalogue();
    // One script fewer than the supported version needs. For a supported version of 10, the
    // message would read ResCount=9 ; V3=10.
    md.rows.removeLast();
    shell::TfrmUpdate form(t.db(), &md);
    EXPECT_TRUE(form.endProgram());
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text,
              QStringLiteral("Chyba v \"update resource\"! (ResCount=%1 ; V3=%2).\r\n\r\nProgram bude ukončený.").arg(VOVEZADUVA_TEST_SUPPORTED - 1).arg(VOVEZADUVA_TEST_SUPPORTED));
    EXPECT_EQ(presenter.last().style, MessageRequest::Style::Red);
    // A form that already decided to end the program does not show itself.
    form.showModally();  // returns at once
    EXPECT_FALSE(form.isVisible());
}

// --upgrade: 0 exactly when the database ends at the supported version.
TEST(UpgradeCommand, ExitCodeSaysWhetherTheDatabaseIsAtTheSupportedVersion)
{
    // The command attaches on its own; the fixture's attachment would count as another user.
    auto upgrade = [](TestDatabase& t) {
        // The fixture's attachment is closed first so the check sees no other user. It is reopened
        // afterwards so recordedVersions can query the file.
        t.db().close();
        const int code = shell::upgradeDatabase(t.path(), QString::fromLatin1(testsupport::kUser),
                                                QString::fromLatin1(testsupport::kPassword));
        t.db().open();
        return code;
    };
    {
        TestDatabase fresh;
        EXPECT_EQ(upgrade(fresh), 0);
        EXPECT_EQ(recordedVersions(fresh), VOVEZADUVA_TEST_SUPPORTED);
        // A database already at the supported version still yields 0.
        EXPECT_EQ(upgrade(fresh), 0);  // nothing left to do
    }
    {
        TestDatabase refused;
        const auto other = refused.attachAgain();
        EXPECT_EQ(upgrade(refused), 1);
        EXPECT_EQ(recordedVersions(refused), 0);
    }
    {
        // A recorded version above the supported one makes the command return 1.
        TestDatabase newer(TestDatabase::Level::Supported);
        newer.exec(QStringLiteral("insert into database_updates (version, updated) values (%1, current_timestamp)").arg(VOVEZADUVA_TEST_SUPPORTED + 1));
        EXPECT_EQ(upgrade(newer), 1);
    }
    {
        TestDatabase broken;
        // Versions 1 and 2 apply before script 3 fails, which is why two versions are recorded.
        broken.exec(QStringLiteral("create table vyrobne_cisla (x integer)"));  // script 3 cannot run
        EXPECT_EQ(upgrade(broken), 1);
        EXPECT_EQ(recordedVersions(broken), 2);
    }
    const auto user = QString::fromLatin1(testsupport::kUser);
    const auto password = QString::fromLatin1(testsupport::kPassword);
    // A path that cannot be opened yields exit code 1 rather than an exception.
    EXPECT_EQ(shell::upgradeDatabase(QStringLiteral("/nonexistent/folder/x.fdb"), user, password), 1);
}

// Near the server's limit of metadata formats of a table the run stops and
// asks for a backup and restore; nothing is applied.
TEST(UpgradeRun, TableNearItsFormatLimitStopsTheRun)
{
    TestDatabase t;
    t.exec(QStringLiteral("create table formaty (a integer)"));
    // Each add and drop pair raises the table's format twice, so 100 pairs reach at least 200, as
    // the assertion below requires.
    for (int i = 0; i < 100; ++i) {
        t.exec(QStringLiteral("alter table formaty add b integer"));
        t.exec(QStringLiteral("alter table formaty drop b"));
    }
    ASSERT_GE(t.scalar(QStringLiteral("select max(rdb$format) from rdb$relations")).toInt(), 200);
    RecordingPresenter presenter;
    const db::MemoryTable md = catalogue();
    QStringList log;
    shell::UpgradeRun run(t.db(), md, [&log](const QString& line) { log << line; });
    // The run refuses before applying any script: it logs no version line and shows only
    // formatLimitMessage.
    EXPECT_FALSE(run.run(VOVEZADUVA_TEST_SUPPORTED));
    EXPECT_EQ(recordedVersions(t), 0);
    EXPECT_TRUE(versionLines(log).isEmpty());
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, shell::formatLimitMessage());
    EXPECT_TRUE(presenter.last().text.startsWith(QStringLiteral("Nie je možné aktualizovať databázu. Musíte vykonať:")));
}

// A workstation that attached after the check and holds a lock on a row a
// script changes: the script waits at most the lock timeout, then stops with
// the lock message; the scripts before it stay, and once the lock is gone
// the same version goes through.
TEST(UpgradeRun, AScriptWaitsForALockOnlyUntilTheTimeout)
{
    TestDatabase t;
    t.exec(QStringLiteral("insert into adresar (jedin, meno) values (1, 'Adam')"));
    db::MemoryTable md = catalogue();
    // Script 2 now changes the row that the other attachment will lock.
    replaceScript(md, 2, QStringLiteral("update adresar set meno = 'Aktualizovaný' where jedin = 1"));
    RecordingPresenter presenter;
    QStringList log;
    shell::UpgradeRun run(t.db(), md, [&log](const QString& line) { log << line; });
    EXPECT_EQ(run.ibt1.params, shell::kUpgradeTransaction);
    EXPECT_TRUE(shell::kUpgradeTransaction.contains(QStringLiteral("lock_timeout=30")));
    // A one-second timeout keeps the wait short, and the assertion above checks that the default
    // timeout is 30 seconds.
    run.ibt1.params = {QStringLiteral("concurrency"), QStringLiteral("wait"), QStringLiteral("lock_timeout=1")};
    ASSERT_TRUE(run.UpdateDatabase(1));

    // UpdateDatabase skips the attachment check, so the attachment opened here acts as a
    // workstation that joined after the check.
    auto other = t.attachAgain();
    fb::Transaction holder(*other);
    holder.start();
    fb::Query lock(*other, holder);
    lock.sql << QStringLiteral("update adresar set meno = 'Eva' where jedin = 1");
    // The update stays uncommitted, so holder keeps the row lock until the rollback further down.
    lock.execute();

    // Script 2 waits for the lock until the timeout and then fails. Version 1 remains recorded.
    EXPECT_FALSE(run.UpdateDatabase(2));
    ASSERT_EQ(presenter.count(), 2);
    EXPECT_TRUE(presenter.requests[0].text.startsWith(QStringLiteral("Chyba v príkaze:")));
    EXPECT_EQ(presenter.requests[1].code, 335544345) << presenter.requests[1].text.toStdString();
    EXPECT_EQ(run.ZistiVerziu(), 1);

    // The rollback releases the lock, so the same version now applies and the row holds the
    // script's value.
    holder.rollback();
    EXPECT_TRUE(run.UpdateDatabase(2));
    EXPECT_EQ(run.ZistiVerziu(), 2);
    EXPECT_EQ(t.scalar(QStringLiteral("select meno from adresar where jedin = 1")).toString(),
              QStringLiteral("Aktualizovaný"));
}

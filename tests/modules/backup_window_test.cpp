// The backup window opened from the main window: a backup and a restore of
// the database the main window works on, with the connection given back.
#include "controls/validated_edit.h"
#include "platform/user_store.h"
#include "shell/after_connect.h"
#include "shell/backup_window.h"
#include "shell/database_backup.h"
#include "shell/exception_dialog.h"
#include "shell/main_window.h"
#include "tests/modules/module_fixture.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using modulestest::key;
using modulestest::type;

namespace {

// The data, without the list of backups the database remembers (a restore adds to it).
QStringList withoutRemembered(QStringList dump)
{
    const qsizetype at = dump.indexOf(QRegularExpression(QStringLiteral("^ZALOHY: \\d+ rows$")));
    if (at >= 0)
        dump.remove(at, dump[at].section(QLatin1Char(' '), 1, 1).toInt() + 1);
    return dump;
}

class Zalohovanie : public modulestest::ModuleFixture {
protected:
    std::unique_ptr<TfrmMain> openMain()
    {
        QFile ini(tempPath(u"Vovezaduva.ini"_s));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(u"[Settings]\r\nDatabase=%1\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\nReports=%2\r\n"
                  "Backups=%3\r\nShiftForClose=0\r\n"_s
                      .arg(db.path(), tempPath(u"Reports"_s), backups())
                      .toUtf8());
        ini.close();
        TfrmMain::Environment env;
        env.programPath = tempPath(u"Vovezaduva"_s);
        env.runModal = [](QWidget* w) { framework::ExecModal(*qobject_cast<QDialog*>(w)); };
        env.afterConnect = [this](shell::AfterConnectContext& ctx) {
            ++afterConnectCalls;
            return shell::IBDAfterConnect(ctx);
        };
        auto main = std::make_unique<TfrmMain>(env);
        EXPECT_TRUE(main->IBD.isConnected());
        activate(main.get());
        return main;
    }

    QString backups() const { return tempPath(u"Zalohy/Firma"_s); }

    QStringList dump()
    {
        auto again = db.attachAgain();
        return withoutRemembered(testsupport::dumpTables(*again));
    }

    int afterConnectCalls = 0;
};

TEST_F(Zalohovanie, BacksUpAndRestoresTheDatabaseAndReconnectsEachTime)
{
    contacts({u"Adamec Jozef"_s, u"Ďurica Ľubomír"_s});
    order(1, 1, 0);
    order(2, 2, 1, u"predaj"_s);
    const QStringList before = dump();
    // The window closes the program's connection; the fixture's own would keep the file in use.
    db.db().close();
    auto main = openMain();
    ASSERT_EQ(afterConnectCalls, 1);

    presenter.answer(mrYes);  // the backups folder is created
    expect<TfrmZalohovanie>([&](TfrmZalohovanie& w) {
        EXPECT_EQ(w.eAdresar->text(), backups());
        EXPECT_EQ(w.eSubor->text(), u"Evidencia.fbk"_s);
        EXPECT_EQ(modulestest::focused(), w.eSubor);
        w.eSubor->selectAll();
        type(u"Kópia firmy.fbk"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), w.btnZalohuj);
        key(Qt::Key_Space);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(main->IBD.isConnected());
        EXPECT_TRUE(w.mPriebeh->toPlainText().contains(u"ADRESAR"_s, Qt::CaseInsensitive));
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'z');
    const QString file = QDir(backups()).filePath(u"Kópia firmy.fbk"_s);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(shell::checkChecksum(file), shell::ChecksumState::Matches);
    EXPECT_EQ(texts(), (QStringList{u"Priečinok pre zálohovanie neexistuje. Mám ho vytvoriť?"_s,
                                    u"Zálohovanie úspešne dokončené."_s}));
    EXPECT_EQ(afterConnectCalls, 2);
    EXPECT_EQ(platform::UserStore::value(u"Software\\Vermo\\TfrmZalohovanie"_s, u"ObjednavkyBackup"_s).toString(),
              u"Kópia firmy.fbk"_s);
    presenter.clear();

    // Work after the backup, which the restore takes back.
    main->CloseConnection();
    db.db().open();
    exec(u"insert into adresar (jedin, meno) values (50, 'Nový Ján')"_s);
    exec(u"update adresar set meno = 'Zmenené' where jedin = 1"_s);
    db.db().close();
    main->OpenConnection();

    // By keys alone: Tab reaches "Obnov" too, and Alt+O presses it; the
    // question names the database and the backup, No the default.
    presenter.answer(mrYes);
    expect<TfrmZalohovanie>([&](TfrmZalohovanie& w) {
        EXPECT_EQ(w.eSubor->text(), u"Kópia firmy.fbk"_s) << "the name is remembered";
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), w.btnObnov);
        key(Qt::Key_Tab, Qt::ShiftModifier);
        key(Qt::Key_O, Qt::AltModifier);
        // A button's key clicks it a moment later, as a click drawn on screen.
        for (int waited = 0; presenter.count() < 2 && waited < 30000; waited += 50)
            QTest::qWait(50);
        EXPECT_TRUE(main->IBD.isConnected());
        EXPECT_TRUE(w.mPriebeh->toPlainText().contains(u"Kontrola obnovenej databázy"_s));
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'z');
    ASSERT_EQ(presenter.count(), 2) << texts().join(u"\n"_s).toStdString();
    const MessageRequest& question = presenter.requests[0];
    EXPECT_EQ(question.defaultResult, mrNo);
    EXPECT_TRUE(question.text.contains(db.path())) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains(file)) << question.text.toStdString();
    const QStringList safetyCopies = QDir(backups()).entryList({u"*-pred-obnovenim-*.fbk"_s});
    ASSERT_EQ(safetyCopies.size(), 1);
    EXPECT_EQ(presenter.requests[1].text,
              u"Obnovenie databázy úspešne dokončené.\r\n\r\nPôvodná databáza je uložená v bezpečnostnej kópii\r\n"_s
                  + QDir(backups()).filePath(safetyCopies.first()));
    EXPECT_EQ(afterConnectCalls, 4);
    EXPECT_EQ(dump(), before);
}

// Another workstation is attached: the restore fails with the server's error,
// the database stays as it was and the program is connected again.
TEST_F(Zalohovanie, ARestoreWhileAnotherWorkstationIsAttachedFailsAndTheProgramIsConnectedAgain)
{
    contacts({u"Adamec Jozef"_s});
    QDir().mkpath(backups());
    shell::backupDatabase(shell::backupTargetOf(db.path(), u"SYSDBA"_s, u"masterkey"_s),
                          QDir(backups()).filePath(u"Evidencia.fbk"_s), {});
    exec(u"insert into adresar (jedin, meno) values (50, 'Po zálohe')"_s);
    const QStringList before = dump();
    QStringList reports;
    const shell::ExceptionDialogRunner previous =
        shell::setExceptionDialogRunner([&](shell::TExceptionDialog& d) { reports << d.message(); });
    auto main = openMain();  // db.db() stays attached: the other workstation
    presenter.answer(mrYes);
    expect<TfrmZalohovanie>([&](TfrmZalohovanie& w) {
        QTest::mouseClick(w.btnObnov, Qt::LeftButton);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_TRUE(main->IBD.isConnected());
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'z');
    shell::setExceptionDialogRunner(previous);
    EXPECT_EQ(afterConnectCalls, 2);
    EXPECT_TRUE(main->IBD.isConnected());
    // One message in the program's words, no error report after it.
    ASSERT_EQ(texts().size(), 2) << texts().join(u"\n"_s).toStdString();
    EXPECT_TRUE(texts()[1].startsWith(u"Hlásenie #3047"_s)) << texts()[1].toStdString();
    EXPECT_EQ(reports, QStringList());
    EXPECT_EQ(dump(), before);
}

// A restore killed in the middle of its swap: the next start finishes it
// before it opens the database, says so, and works on the restored data.
TEST_F(Zalohovanie, TheNextStartFinishesARestoreCutShort)
{
    contacts({u"Adamec Jozef"_s});
    const QStringList atBackup = dump();
    QDir().mkpath(backups());
    const shell::BackupTarget target = shell::backupTargetOf(db.path(), u"SYSDBA"_s, u"masterkey"_s);
    const QString file = QDir(backups()).filePath(u"Evidencia.fbk"_s);
    shell::backupDatabase(target, file, {});
    exec(u"insert into adresar (jedin, meno) values (50, 'Po zálohe')"_s);
    db.db().close();
    shell::stopRestoreAfterStep(2);
    EXPECT_THROW(shell::restoreDatabase(target, file, backups(), {}), shell::RestoreStopped);
    shell::stopRestoreAfterStep(0);

    auto main = openMain();
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_TRUE(texts().first().startsWith(u"Hlásenie #3045"_s)) << texts().first().toStdString();
    EXPECT_TRUE(main->IBD.isConnected());
    main->CloseConnection();
    EXPECT_EQ(dump(), atBackup);
}

TEST_F(Zalohovanie, RefusesARestoreWithoutTheFileAndABlankName)
{
    auto main = openMain();
    expect<TfrmZalohovanie>([&](TfrmZalohovanie& w) {
        QTest::mouseClick(w.btnObnov, Qt::LeftButton);
        EXPECT_EQ(texts(),
                  QStringList{u"Nie je možné vykonať obnovenie databázy, lebo záložný súbor nebol nájdený."_s});
        w.eSubor->selectAll();
        type(u"   "_s);
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'z');
    EXPECT_EQ(afterConnectCalls, 1) << "nothing closed the connection";
    // A file there, the question answered with its default: nothing happens.
    QDir().mkpath(backups());
    QFile file(QDir(backups()).filePath(u"Evidencia.fbk"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    presenter.clear();
    expect<TfrmZalohovanie>([&](TfrmZalohovanie& w) {
        QTest::mouseClick(w.btnObnov, Qt::LeftButton);
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'z');
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_TRUE(presenter.last().text.startsWith(u"Obnoviť databázu"_s));
    EXPECT_EQ(afterConnectCalls, 1) << "nothing closed the connection";
    expect<TfrmZalohovanie>([&](TfrmZalohovanie& w) {
        EXPECT_EQ(w.eSubor->text(), u"Evidencia.fbk"_s) << "a blank name is replaced";
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'z');
}

} // namespace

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

using namespace Qt::StringLiterals;
using modulestest::key;
using modulestest::type;

namespace {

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
        return testsupport::dumpTables(*again);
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

    expect<TfrmZalohovanie>([&](TfrmZalohovanie& w) {
        EXPECT_EQ(w.eSubor->text(), u"Kópia firmy.fbk"_s) << "the name is remembered";
        QTest::mouseClick(w.btnObnov, Qt::LeftButton);
        EXPECT_TRUE(main->IBD.isConnected());
        EXPECT_TRUE(w.mPriebeh->toPlainText().contains(u"Kontrola obnovenej databázy"_s));
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'z');
    EXPECT_EQ(texts(), QStringList{u"Obnovenie databázy úspešne dokončené."_s});
    EXPECT_EQ(afterConnectCalls, 4);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(QDir(backups()).entryList({u"*-pred-obnovenim-*.fbk"_s}).size(), 1) << "the replaced database is kept";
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
    EXPECT_FALSE(texts().contains(u"Obnovenie databázy úspešne dokončené."_s));
    EXPECT_FALSE((texts() + reports).isEmpty()) << "the server's error is shown";
    EXPECT_EQ(dump(), before);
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
    expect<TfrmZalohovanie>([&](TfrmZalohovanie& w) {
        EXPECT_EQ(w.eSubor->text(), u"Evidencia.fbk"_s) << "a blank name is replaced";
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), 'z');
}

} // namespace

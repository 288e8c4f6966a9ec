// The program's --restore and the demo data tool run as an administrator
// runs them: a file that is no backup never crashes the program, and a
// database another program holds is refused for that reason.
#include "shell/database_backup.h"

#include "platform/fb/database.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The program copied into a folder of its own with a configuration file
// naming the database, run in an environment of its own user (its own
// embedded lock folder, so a file this process holds is another program's).
class ProgramRun : public ::testing::Test {
protected:
    ProgramRun()
    {
        QDir().mkpath(dir.filePath(u"bin"_s));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VOVEZADUVA_PROGRAM), program()));
        QFile ini(dir.filePath(u"bin/Vovezaduva.ini"_s));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\nShiftForClose=0\nDatabase=" + db.path().toUtf8() + "\nUser_Name=SYSDBA\n"
                  "Password=masterkey\nReports=" + dir.filePath(u"Reports"_s).toUtf8() + "\nBackups="
                  + dir.filePath(u"Zalohy"_s).toUtf8() + "\n");
        ini.close();
        db.db().close();
    }

    QString program() const { return dir.filePath(u"bin/Vovezaduva"_s); }

    struct Run {
        QProcess::ExitStatus status;
        int code;
        QString output;
    };
    Run run(const QString& executable, const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"FIREBIRD"_s);
        env.insert(u"FIREBIRD_LOCK"_s, dir.filePath(u"lock"_s));
        env.insert(u"HOME"_s, dir.filePath(u"home"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"home/.config"_s));
        QDir().mkpath(dir.filePath(u"lock"_s));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(executable, arguments);
        if (!p.waitForFinished(120000))
            p.kill();
        p.waitForFinished();
        return {p.exitStatus(), p.exitCode(), QString::fromUtf8(p.readAll())};
    }

    QStringList liveDump()
    {
        auto again = db.attachAgain();
        return testsupport::dumpTables(*again);
    }

    QTemporaryDir dir;
    testsupport::TestDatabase db{testsupport::TestDatabase::Level::Supported};
};

// Random bytes, half of them behind the two bytes a backup starts with so
// that the engine's restore itself reads them: refused every time, a normal
// exit with code 1, the database as it was.
TEST_F(ProgramRun, RestoreOfRandomBytesNeverCrashes)
{
    const QStringList before = liveDump();
    const QString file = dir.filePath(u"nahodne.fbk"_s);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        QByteArray bytes(64 * 1024, '\0');
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        if (i % 2)
            bytes.replace(0, 2, QByteArray("\x00\x02", 2));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const Run r = run(program(), {u"--restore"_s, file, u"--allow-unchecked"_s});
        EXPECT_EQ(r.status, QProcess::NormalExit) << r.output.toStdString();
        EXPECT_EQ(r.code, 1) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(i % 2 ? u"Hlásenie #3041"_s : u"Hlásenie #3040"_s)) << r.output.toStdString();
    }
    EXPECT_EQ(liveDump(), before);
    EXPECT_EQ(QDir(QFileInfo(db.path()).absolutePath()).entryList({u"*-obnova-*"_s}), QStringList());
}

// This process holds the database (its embedded engine locks the file): the
// restore and the demo data tool say that another program uses it.
TEST_F(ProgramRun, ADatabaseAnotherProgramHoldsIsRefusedForThatReason)
{
    const QString backup = dir.filePath(u"Evidencia.fbk"_s);
    shell::backupDatabase(shell::backupTargetOf(db.path(), u"SYSDBA"_s, u"masterkey"_s), backup, {});
    db.db().open();
    const Run restore = run(program(), {u"--restore"_s, backup});
    EXPECT_EQ(restore.code, 1);
    EXPECT_TRUE(restore.output.contains(u"Hlásenie #3047"_s)) << restore.output.toStdString();
    EXPECT_FALSE(restore.output.contains(u"poškoden"_s)) << restore.output.toStdString();

    const Run demo = run(QStringLiteral(VOVEZADUVA_DEMO_DATA), {db.path()});
    EXPECT_EQ(demo.code, 1);
    EXPECT_TRUE(demo.output.contains(u"používa iný program"_s)) << demo.output.toStdString();
    EXPECT_FALSE(demo.output.contains(u"nie je vo verzii"_s)) << demo.output.toStdString();
}

} // namespace

// Backup and restore that cannot replace a good database with a bad one.
#include "shell/database_backup.h"

#include "shell/backup_command.h"

#include "platform/fb/error.h"
#include "tools/demo_data/demo_data.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DatabaseBackup : public ::testing::Test {
protected:
    DatabaseBackup()
    {
        db.exec(u"insert into adresar (jedin, meno) values (1, 'Šťastný Ján')"_s);
        db.exec(u"insert into adresar (jedin, meno) values (2, 'Ďurica Ľubomír')"_s);
        target = shell::backupTargetOf(db.path(), QString::fromLatin1(testsupport::kUser),
                                       QString::fromLatin1(testsupport::kPassword));
        backup = db.folder() + u"/Evidencia.fbk"_s;
        safety = db.folder() + u"/Zalohy"_s;
    }

    QStringList backUp()
    {
        QStringList lines;
        shell::backupDatabase(target, backup, [&](const QString& l) { lines << l; });
        return lines;
    }

    // The live database as it stands now, read through an attachment of its own.
    QStringList liveDump()
    {
        auto again = db.attachAgain();
        return testsupport::dumpTables(*again);
    }

    // Files in the database's folder besides the database and the backups.
    QStringList leftovers() const
    {
        QStringList files = QDir(db.folder()).entryList({u"*.fdb"_s}, QDir::Files);
        files.removeAll(QFileInfo(db.path()).fileName());
        return files;
    }

    testsupport::TestDatabase db;
    shell::BackupTarget target;
    QString backup;
    QString safety;
};

TEST_F(DatabaseBackup, ABackupLeavesAChecksumInSha256sumFormat)
{
    backUp();
    QFile sum(shell::checksumFileOf(backup));
    ASSERT_TRUE(sum.open(QIODevice::ReadOnly));
    const QByteArray line = sum.readAll();
    EXPECT_TRUE(line.endsWith("  Evidencia.fbk\n")) << line.constData();
    EXPECT_EQ(line.indexOf(' '), 64);
    EXPECT_EQ(shell::checkChecksum(backup), shell::ChecksumState::Matches);
}

TEST_F(DatabaseBackup, RestoreReplacesTheDatabaseAndKeepsADatedSafetyCopy)
{
    backUp();
    const QStringList before = liveDump();
    db.exec(u"insert into adresar (jedin, meno) values (3, 'Po zálohe')"_s);
    db.db().close();

    QStringList lines;
    const shell::RestoreResult result =
        shell::restoreDatabase(target, backup, safety, [&](const QString& l) { lines << l; });
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(result.databaseFile, db.path());
    EXPECT_TRUE(lines.last().startsWith(u"Kontrola obnovenej databázy: verzia"_s)) << lines.last().toStdString();
    EXPECT_EQ(liveDump(), before);
    EXPECT_EQ(leftovers(), QStringList());

    // The safety copy holds the database as it was before, row 3 included.
    EXPECT_EQ(QFileInfo(result.safetyCopy).absolutePath(), QFileInfo(safety).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(result.safetyCopy).fileName().contains(u"-pred-obnovenim-"_s));
    EXPECT_EQ(shell::checkChecksum(result.safetyCopy), shell::ChecksumState::Matches);
    const shell::RestoreResult undo = shell::restoreDatabase(target, result.safetyCopy, safety, {});
    EXPECT_TRUE(undo.replaced);
    EXPECT_TRUE(liveDump().join(u"\n"_s).contains(u"Po zálohe"_s));
}

// A backup cut short: refused by its checksum when it has one, by the check
// of the restored file when it has none; the live database stays as it was.
TEST_F(DatabaseBackup, ATruncatedBackupIsRefusedAndTheLiveDatabaseIsUntouched)
{
    backUp();
    QFile file(backup);
    ASSERT_TRUE(file.resize(file.size() * 2 / 3));
    const QStringList before = liveDump();
    db.db().close();

    struct Case {
        const char* name;
        bool keepChecksum;
        const char* reason;
    } cases[] = {
        {"with its checksum", true, "nezodpovedá svojmu kontrolnému súčtu"},
        {"without a checksum", false, "Evidencia.fbk"},
    };
    for (const Case& c : cases) {
        if (!c.keepChecksum)
            QFile::remove(shell::checksumFileOf(backup));
        try {
            shell::restoreDatabase(target, backup, safety, {});
            ADD_FAILURE() << c.name << ": the restore went through";
        } catch (const shell::BackupRefused& e) {
            EXPECT_TRUE(e.text().startsWith(u"Obnovenie databázy nebolo vykonané, aktuálna databáza zostala nezmenená."_s))
                << c.name;
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.reason))) << c.name << ": " << e.text().toStdString();
        } catch (const fb::Error& e) {
            // The server itself may notice the cut; that is a refusal too.
            EXPECT_FALSE(c.keepChecksum) << e.message().toStdString();
        }
        EXPECT_EQ(liveDump(), before) << c.name;
        EXPECT_EQ(leftovers(), QStringList()) << c.name;
        EXPECT_FALSE(QDir(safety).exists()) << c.name << ": nothing was to be replaced";
    }
}

TEST_F(DatabaseBackup, RestoreWhileAnotherAttachmentExistsFailsWithTheServersError)
{
    backUp();
    db.exec(u"insert into adresar (jedin, meno) values (3, 'Po zálohe')"_s);
    const QStringList before = liveDump();
    // db.db() stays attached: another workstation at work.
    EXPECT_THROW(shell::restoreDatabase(target, backup, safety, {}), fb::Error);
    EXPECT_EQ(liveDump(), before);
    EXPECT_EQ(leftovers(), QStringList());
}

// The command line: exit code 0 only when the work is done.
TEST_F(DatabaseBackup, CommandLineBacksUpAndRestoresWithTheSameSafety)
{
    const QString user = QString::fromLatin1(testsupport::kUser);
    const QString password = QString::fromLatin1(testsupport::kPassword);
    ASSERT_EQ(shell::backupCommand(db.path(), user, password, QString(), safety), 0);
    const QStringList made = QDir(safety).entryList({u"*.fbk"_s});
    ASSERT_EQ(made.size(), 1);
    const QString dated = QDir(safety).filePath(made.first());
    EXPECT_EQ(shell::checkChecksum(dated), shell::ChecksumState::Matches);

    QFile::copy(dated, backup);
    QFile cut(backup);
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    db.exec(u"insert into adresar (jedin, meno) values (3, 'Po zálohe')"_s);
    const QStringList before = liveDump();
    db.db().close();

    EXPECT_EQ(shell::restoreCommand(db.path(), user, password, backup, safety), 1);
    EXPECT_EQ(shell::restoreCommand(db.path(), user, password, db.folder() + u"/nie je.fbk"_s, safety), 1);
    EXPECT_EQ(liveDump(), before);
    EXPECT_EQ(shell::restoreCommand(db.path(), user, password, dated, safety), 0);
    EXPECT_FALSE(liveDump().join(u"\n"_s).contains(u"Po zálohe"_s));
    EXPECT_EQ(QDir(safety).entryList({u"*-pred-obnovenim-*.fbk"_s}).size(), 1);
}

} // namespace

namespace {

// A demo database backed up and restored: every table with the same rows and
// the same content, and the generators where they were.
TEST(DatabaseBackupRoundTrip, ADemoDatabaseComesBackIdentical)
{
    testsupport::TestDatabase db(testsupport::TestDatabase::Level::Supported);
    demodata::fill(db.db());
    auto generators = [](fb::Database& d) {
        fb::Transaction tr(d);
        tr.start();
        fb::Query names(d, tr);
        names.sql << u"select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0 "
                     "order by 1"_s;
        names.execute();
        QStringList list;
        for (; !names.eof(); names.next())
            list << names.field(0).asString();
        names.close();
        QStringList values;
        for (const QString& g : list) {
            fb::Query q(d, tr);
            q.sql << u"select gen_id(\"%1\", 0) from rdb$database"_s.arg(g);
            q.execute();
            values << u"%1=%2"_s.arg(g).arg(q.field(0).asInt64());
        }
        tr.commit();
        return values;
    };
    const QStringList before = testsupport::dumpTables(db.db());
    const QStringList generatorsBefore = generators(db.db());
    ASSERT_GT(before.size(), 3000) << "the demo data is there";

    const shell::BackupTarget target =
        shell::backupTargetOf(db.path(), QString::fromLatin1(testsupport::kUser), QString::fromLatin1(testsupport::kPassword));
    const QString backup = db.folder() + u"/Demo.fbk"_s;
    shell::backupDatabase(target, backup, {});
    db.db().close();
    const shell::RestoreResult result = shell::restoreDatabase(target, backup, db.folder() + u"/Zalohy"_s, {});
    ASSERT_TRUE(result.replaced);

    auto again = db.attachAgain();
    const QStringList after = testsupport::dumpTables(*again);
    EXPECT_EQ(after.filter(u" rows"_s), before.filter(u" rows"_s));
    EXPECT_TRUE(after == before) << "the rows' content differs";
    EXPECT_EQ(generators(*again), generatorsBefore);
}

} // namespace

// Backup and restore that cannot replace a good database with a bad one.
#include "shell/database_backup.h"

#include "shell/backup_command.h"

#include "platform/fb/error.h"
#include "platform/fb/services.h"
#include "tools/demo_data/demo_data.h"
#include "tests/support/private_server.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The data, without the list of backups the database remembers (a restore adds to it).
QStringList withoutRemembered(QStringList dump)
{
    const qsizetype at = dump.indexOf(QRegularExpression(QStringLiteral("^ZALOHY: \\d+ rows$")));
    if (at >= 0)
        dump.remove(at, dump[at].section(QLatin1Char(' '), 1, 1).toInt() + 1);
    return dump;
}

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
    ~DatabaseBackup() override { shell::stopRestoreAfterStep(0); }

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
        return withoutRemembered(testsupport::dumpTables(*again));
    }

    // Files in the database's folder besides the database and the backups.
    QStringList leftovers() const
    {
        QStringList files = QDir(db.folder()).entryList({u"*.fdb"_s, u"*.obnova"_s, u"*.neuplna"_s}, QDir::Files);
        files.removeAll(QFileInfo(db.path()).fileName());
        return files;
    }

    // Flips a few bytes in the middle of a file: the kind of damage only a checksum sees.
    static void flipBytes(const QString& file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray data = f.readAll();
        for (qsizetype i = data.size() / 2; i < data.size() / 2 + 4; ++i)
            data[i] = char(data[i] ^ 0x20);
        f.seek(0);
        f.write(data);
    }

    testsupport::TestDatabase db{testsupport::TestDatabase::Level::Supported};
    shell::BackupTarget target;
    QString backup;
    QString safety;
};

// A backup leaves its checksum beside it and is remembered by the database.
TEST_F(DatabaseBackup, ABackupLeavesAChecksumAndTheDatabaseRemembersIt)
{
    backUp();
    QFile sum(shell::checksumFileOf(backup));
    ASSERT_TRUE(sum.open(QIODevice::ReadOnly));
    const QByteArray line = sum.readAll();
    EXPECT_TRUE(line.endsWith("  Evidencia.fbk\n")) << line.constData();
    EXPECT_EQ(line.indexOf(' '), 64);
    EXPECT_EQ(shell::checkChecksum(backup), shell::ChecksumState::Matches);

    const QList<shell::RememberedBackup> remembered = shell::rememberedBackups(target);
    ASSERT_EQ(remembered.size(), 1);
    EXPECT_EQ(remembered[0].fileName, u"Evidencia.fbk"_s);
    EXPECT_EQ(remembered[0].size, QFileInfo(backup).size());
    EXPECT_EQ(remembered[0].sha256, line.left(64));
    EXPECT_LE(qAbs(remembered[0].made.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(leftovers(), QStringList());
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
    EXPECT_TRUE(shell::restoredMessage(result).endsWith(result.safetyCopy));

    // The safety copy holds the database as it was before, row 3 included,
    // and the restored database still knows it (and the backup).
    EXPECT_EQ(QFileInfo(result.safetyCopy).absolutePath(), QFileInfo(safety).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(result.safetyCopy).fileName().contains(u"-pred-obnovenim-"_s));
    EXPECT_EQ(shell::checkChecksum(result.safetyCopy), shell::ChecksumState::Matches);
    QStringList known;
    for (const shell::RememberedBackup& r : shell::rememberedBackups(target))
        known << r.fileName;
    known.sort();
    EXPECT_EQ(known, (QStringList{u"Evidencia.fbk"_s, QFileInfo(result.safetyCopy).fileName()}));
    const shell::RestoreResult undo = shell::restoreDatabase(target, result.safetyCopy, safety, {});
    EXPECT_TRUE(undo.replaced);
    EXPECT_TRUE(liveDump().join(u"\n"_s).contains(u"Po zálohe"_s));
}

// A backup without its checksum file: restored when the database remembers
// it, refused when it remembers it different, asked (No the default) or
// refused when nothing can vouch for it. The live database stays as it was
// whenever it is not restored.
TEST_F(DatabaseBackup, ABackupWithoutItsChecksumIsCheckedByWhatTheDatabaseRemembers)
{
    backUp();
    // The same data backed up past the program: a backup the database does not know.
    const QString foreign = db.folder() + u"/foreign.bin"_s;
    fb::backupDatabase(target.login, db.path(), foreign, {});
    const QStringList atBackup = liveDump();
    db.exec(u"insert into adresar (jedin, meno) values (3, 'Po zálohe')"_s);
    const QStringList before = liveDump();
    db.db().close();
    QFile::remove(shell::checksumFileOf(backup));
    const QString pristine = db.folder() + u"/pristine.bin"_s;
    ASSERT_TRUE(QFile::copy(backup, pristine));

    enum Answer { NoQuestion, AnswerNo, AnswerYes };
    struct Case {
        const char* name;
        const QString& source;
        bool flipped;
        const char* fileName;
        Answer answer;
        bool asks;
        int refusal;  // 0: restored
    } cases[] = {
        {"flipped, remembered under its name", pristine, true, "Evidencia.fbk", AnswerNo, false, 3041},
        {"flipped, unknown name, answered No", pristine, true, "Iny.fbk", AnswerNo, true, 3043},
        {"flipped, unknown name, command line", pristine, true, "Iny.fbk", NoQuestion, false, 3043},
        {"intact under another name: known by its contents", pristine, false, "Iny.fbk", AnswerNo, false, 0},
        {"unknown to the database, answered Yes", foreign, false, "Cudzi.fbk", AnswerYes, true, 0},
        {"intact, remembered", pristine, false, "Evidencia.fbk", AnswerNo, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = db.folder() + u"/"_s + QString::fromLatin1(c.fileName);
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(c.source, file));
        if (c.flipped)
            flipBytes(file);
        QStringList asked;
        shell::UncheckedQuestion question;
        if (c.answer != NoQuestion)
            question = [&](const QString& text) {
                asked << text;
                return c.answer == AnswerYes;
            };
        try {
            shell::restoreDatabase(target, file, safety, {}, question);
            EXPECT_EQ(c.refusal, 0) << "restored";
            EXPECT_EQ(liveDump(), atBackup);
        } catch (const shell::BackupRefused& e) {
            EXPECT_EQ(e.code(), c.refusal) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(u"aktuálna databáza zostala nezmenená"_s)) << e.text().toStdString();
            EXPECT_EQ(liveDump(), before);
        }
        EXPECT_EQ(asked.size(), c.asks ? 1 : 0);
        if (!asked.isEmpty()) {
            EXPECT_TRUE(asked[0].contains(u"Naozaj obnoviť databázu z tohto súboru?"_s));
        }
        EXPECT_EQ(leftovers(), QStringList());
        if (c.refusal == 0) {  // back to the state the next case expects
            db.db().open();
            db.exec(u"insert into adresar (jedin, meno) values (3, 'Po zálohe')"_s);
            db.db().close();
        }
    }
}

// A backup cut short or not a backup at all: refused in the program's words,
// the engine's text at most once as the detail; the live database untouched.
TEST_F(DatabaseBackup, ATruncatedFileOrOneThatIsNoBackupIsRefused)
{
    backUp();
    const QStringList before = liveDump();
    db.db().close();
    const QString cut = db.folder() + u"/Cut.fbk"_s;
    ASSERT_TRUE(QFile::copy(backup, cut));
    QFile file(cut);
    ASSERT_TRUE(file.resize(file.size() * 2 / 3));
    ASSERT_TRUE(QFile::copy(shell::checksumFileOf(backup), shell::checksumFileOf(cut)));
    const QString noBackup = db.folder() + u"/Text.fbk"_s;
    QFile text(noBackup);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(5000, 'x'));
    text.close();

    struct Case {
        const char* name;
        QString file;
        bool answerYes;  // even a Yes to the unchecked question does not let it in
        int refusal;
    } cases[] = {
        {"cut, with a checksum", cut, false, 3041},
        {"cut, asked and answered Yes", cut, true, 3041},
        {"no backup", noBackup, true, 3040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answerYes)
            QFile::remove(shell::checksumFileOf(c.file));
        try {
            shell::restoreDatabase(target, c.file, safety, {}, [&](const QString&) { return c.answerYes; });
            ADD_FAILURE() << "the restore went through";
        } catch (const shell::BackupRefused& e) {
            EXPECT_EQ(e.code(), c.refusal) << e.text().toStdString();
            EXPECT_TRUE(e.text().startsWith(u"Hlásenie #%1\r\n\r\n"_s.arg(c.refusal)));
            EXPECT_TRUE(e.text().contains(c.file)) << e.text().toStdString();
        }
        EXPECT_EQ(liveDump(), before);
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_FALSE(QDir(safety).exists()) << "nothing was to be replaced";
    }
}

TEST_F(DatabaseBackup, RestoreWhileAnotherAttachmentExistsIsRefusedAsInUse)
{
    backUp();
    db.exec(u"insert into adresar (jedin, meno) values (3, 'Po zálohe')"_s);
    const QStringList before = liveDump();
    // db.db() stays attached: another workstation at work.
    try {
        shell::restoreDatabase(target, backup, safety, {});
        ADD_FAILURE() << "the restore went through";
    } catch (const shell::BackupRefused& e) {
        EXPECT_EQ(e.code(), 3047) << e.text().toStdString();
    }
    EXPECT_EQ(liveDump(), before);
    EXPECT_EQ(leftovers(), QStringList());
}

// A database server holds the file (the configuration names the file, the
// server has it open): refused as a database in use, never as a damaged one.
TEST_F(DatabaseBackup, ADatabaseAServerHoldsIsRefusedAsInUse)
{
    if (!testsupport::PrivateServer::available())
        GTEST_SKIP() << "firebird3.0-server is not installed";
    backUp();
    db.db().close();
    testsupport::PrivateServer server;
    fb::Database held;
    held.databaseName = server.databaseName(db.path());
    held.params = {u"USER_NAME=SYSDBA"_s, u"PASSWORD="_s + server.password(), u"lc_ctype=WIN1250"_s};
    held.open();
    try {
        shell::restoreDatabase(target, backup, safety, {});
        ADD_FAILURE() << "the restore went through";
    } catch (const shell::BackupRefused& e) {
        EXPECT_EQ(e.code(), 3047) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(u"poškoden"_s)) << e.text().toStdString();
    }
    held.close();
    EXPECT_EQ(leftovers(), QStringList());
}

// A restore stopped after each step of its swap, as a killed program would
// stop: the configured path holds a whole database at that moment, and the
// next start finishes the swap (or undoes it when the restored file is gone
// and the live one was moved away), saying what it did.
TEST_F(DatabaseBackup, AnInterruptedSwapIsFinishedOrUndoneByTheNextStart)
{
    backUp();
    const QStringList restored = liveDump();
    db.exec(u"insert into adresar (jedin, meno) values (3, 'Po zálohe')"_s);
    const QStringList live = liveDump();
    db.db().close();

    struct Case {
        int step;
        bool liveMovedAway;  // the swap of a file system without hard links: renamed, not linked
        const QStringList& atStop;
        int message;
        const QStringList& after;
    } cases[] = {
        {1, false, live, 3045, restored},
        {2, false, live, 3045, restored},
        {2, true, live, 3046, live},
        {3, false, restored, 3045, restored},
        {4, false, restored, 3045, restored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        shell::stopRestoreAfterStep(c.step);
        EXPECT_THROW(shell::restoreDatabase(target, backup, safety, {}), shell::RestoreStopped);
        shell::stopRestoreAfterStep(0);
        EXPECT_TRUE(QFile::exists(db.path() + u".obnova"_s));
        if (c.liveMovedAway) {
            for (const QString& f : QDir(db.folder()).entryList({u"*-obnova-*.fdb"_s}))
                QFile::remove(db.folder() + u"/"_s + f);
            ASSERT_TRUE(QFile::remove(db.path()));  // its hard link "-nahradena-" stays
        } else {
            EXPECT_EQ(liveDump(), c.atStop);
        }

        const QString said = shell::finishInterruptedRestore(db.path());
        EXPECT_TRUE(said.startsWith(u"Hlásenie #%1"_s.arg(c.message))) << said.toStdString();
        EXPECT_TRUE(said.contains(db.path()));
        EXPECT_EQ(liveDump(), c.after);
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_EQ(shell::finishInterruptedRestore(db.path()), QString()) << "nothing left to do";

        if (c.after == restored) {  // back to the live state for the next case
            db.db().open();
            db.exec(u"insert into adresar (jedin, meno) values (3, 'Po zálohe')"_s);
            db.db().close();
        }
    }
}

// Files a killed program left half-written are removed by the next backup:
// a restore into "-obnova-" and a safety copy being written.
TEST_F(DatabaseBackup, PartialFilesOfAKilledProgramAreRemovedByTheNextBackup)
{
    QDir().mkpath(safety);
    const QString partialRestore = db.folder() + u"/"_s + QFileInfo(db.path()).completeBaseName()
                                   + u"-obnova-20260101-101010.fdb"_s;
    const QString partialSafety = safety + u"/x-pred-obnovenim-20260101-101010.fbk.neuplna"_s;
    for (const QString& f : {partialRestore, partialSafety}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
    }
    db.db().close();
    shell::backupDatabase(target, safety + u"/Evidencia.fbk"_s, {});
    EXPECT_FALSE(QFile::exists(partialRestore));
    EXPECT_FALSE(QFile::exists(partialSafety));
    EXPECT_EQ(QDir(safety).entryList(QDir::Files), (QStringList{u"Evidencia.fbk"_s, u"Evidencia.fbk.sha256"_s}));
}

// A backup onto a full file system (a small tmpfs): refused as a full disk
// naming the folder, the engine's text once as the detail; the previous
// backup of the same name and its checksum are as they were, nothing partial left.
TEST_F(DatabaseBackup, ABackupOntoAFullDiskKeepsThePreviousBackup)
{
    const QString small = db.folder() + u"/maly"_s;
    QDir().mkpath(small);
    if (::geteuid() != 0
        || QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=2m"_s, u"tmpfs"_s, small}) != 0)
        GTEST_SKIP() << "mounting a small file system is not permitted here";
    struct Unmount {
        QString dir;
        ~Unmount() { QProcess::execute(u"umount"_s, {dir}); }
    } unmount{small};

    const QString file = small + u"/Evidencia.fbk"_s;
    shell::backupDatabase(target, file, {});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray oldBackup = f.readAll();
    f.close();
    QFile s(shell::checksumFileOf(file));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    const QByteArray oldSum = s.readAll();
    s.close();

    // More rows than the disk has room for, of text that does not compress away.
    db.exec(u"insert into adresar (jedin, meno, poznamka) "
            "select gen_id(adresar_id, 1) + 100, 'R', uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()) "
            "|| uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()) from rdb$fields a, rdb$fields b rows 15000"_s);
    db.db().close();
    try {
        shell::backupDatabase(target, file, {});
        ADD_FAILURE() << "the backup went through";
    } catch (const shell::BackupRefused& e) {
        EXPECT_EQ(e.code(), 3042) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(small)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(u"predchádzajúca záloha s rovnakým menom zostala nezmenená"_s));
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == oldBackup) << "the previous backup is changed";
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_EQ(s.readAll(), oldSum);
    EXPECT_EQ(QDir(small).entryList(QDir::Files), (QStringList{u"Evidencia.fbk"_s, u"Evidencia.fbk.sha256"_s}));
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
    EXPECT_EQ(shell::restoreCommand(db.path(), user, password, backup, safety, true), 1) << "cut short";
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
    const QStringList before = withoutRemembered(testsupport::dumpTables(db.db()));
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
    const QStringList after = withoutRemembered(testsupport::dumpTables(*again));
    EXPECT_EQ(after.filter(u" rows"_s), before.filter(u" rows"_s));
    EXPECT_TRUE(after == before) << "the rows' content differs";
    // The generator of the remembered backups moved on: this backup and the safety copy.
    EXPECT_EQ(generators(*again).filter(u"ZALOHY_ID="_s), QStringList{u"ZALOHY_ID=2"_s});
    EXPECT_EQ(generators(*again).filter(QRegularExpression(u"^(?!ZALOHY_ID=)"_s)),
              generatorsBefore.filter(QRegularExpression(u"^(?!ZALOHY_ID=)"_s)));
}

} // namespace

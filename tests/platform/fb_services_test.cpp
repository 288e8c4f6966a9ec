/*
 * Drives the Firebird services helpers. One test backs up a fresh test database and restores it
 * into a new file, then checks the restore by reading a row back through the client. Another runs
 * a table of connection strings through splitDatabasePath. Backup and restore report progress one
 * line at a time through the callback, and the lines are collected for checks.
 */
#include "tests/support/test_database.h"

#include "platform/fb/services.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(FbServices, BackupAndRestoreRoundTrip)
{
    testsupport::TestDatabase t;
    t.exec(QStringLiteral("insert into adresar (jedin, meno) values (7, 'Košice')"));
    const fb::ServiceLogin login{QString(), QString::fromLatin1(testsupport::kUser),
                                 QString::fromLatin1(testsupport::kPassword)};
    const QString backup = t.folder() + QStringLiteral("/copy.fbk");
    const QString restored = t.folder() + QStringLiteral("/restored.fdb");

    QStringList backupLines;
    fb::backupDatabase(login, t.path(), backup, [&](const QString& line) { backupLines << line; });
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_GT(backupLines.size(), 10);
    // The backup log names the table, compared without regard to case.
    EXPECT_TRUE(backupLines.join(QLatin1Char('\n')).contains(QLatin1String("ADRESAR"), Qt::CaseInsensitive));

    QStringList restoreLines;
    fb::restoreDatabase(login, backup, restored, false, [&](const QString& line) { restoreLines << line; });
    EXPECT_GT(restoreLines.size(), 10);

    fb::Database db;
    db.databaseName = restored;
    db.params = testsupport::loginParams();
    // The restored file is opened as a separate Database with the same login, so finding row 7
    // shows the data survived the round trip.
    db.open();
    fb::Transaction tr(db);
    tr.start();
    fb::Query q(db, tr);
    q.sql << QStringLiteral("select meno from adresar where jedin = 7");
    q.execute();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("Košice"));
}

TEST(FbServices, SplitDatabasePath)
{
    struct Case {
        const char* path;
        const char* host;
        const char* file;
    } cases[] = {
        {"Data/Vovezaduva.fdb", "", "Data/Vovezaduva.fdb"},
        {"server:/srv/db/v.fdb", "server", "/srv/db/v.fdb"},
        {"server/3051:/srv/v.fdb", "server/3051", "/srv/v.fdb"},
        {"C:\\Data\\v.fdb", "", "C:\\Data\\v.fdb"},
    };
    // In these cases, a bare path or a Windows drive path gives an empty host, and server/3051
    // keeps its part after the slash with the host.
    for (const Case& c : cases) {
        QString host, file;
        fb::splitDatabasePath(QString::fromLatin1(c.path), host, file);
        EXPECT_EQ(host, QString::fromLatin1(c.host)) << c.path;
        EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.path;
    }
}

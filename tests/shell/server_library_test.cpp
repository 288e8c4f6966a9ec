// The README's server-library steps, taken word for word from the README and
// followed on a private server that starts as Debian's does (UdfAccess = None),
// and --create-database on a server that cannot load the library.
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "tests/support/private_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The README's section that starts with the heading, up to the next heading.
QString readmeSection(const QString& heading)
{
    const QString readme = readFile(QStringLiteral(README_FILE));
    const qsizetype start = readme.indexOf(heading);
    if (start < 0)
        return {};
    const qsizetype end = readme.indexOf(u"\n#"_s, start + heading.size());
    return readme.mid(start, end < 0 ? -1 : end - start);
}

// The isql command of a section that runs the script, as written there.
QString isqlCommand(const QString& section, const QString& script)
{
    static const QRegularExpression command(u"`(isql-fb [^`]*)`"_s);
    for (auto it = command.globalMatch(section); it.hasNext();) {
        const QString c = it.next().captured(1);
        if (c.contains(u"-i "_s + script))
            return c;
    }
    return {};
}

struct CommandRun {
    int exitCode = -1;
    QString output;
};

// Runs the README's command in the source folder with the placeholders filled:
// the password for "...", the private server's database for host:/path/file.fdb.
CommandRun runReadmeCommand(const QString& command, const testsupport::PrivateServer& server, const QString& database)
{
    QStringList words = command.split(u' ', Qt::SkipEmptyParts);
    for (QString& w : words) {
        if (w == u"..."_s)
            w = server.password();
        else if (w == u"host:/path/file.fdb"_s)
            w = database;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A client of the server, not the tests' embedded engine.
    env.remove(u"ISC_USER"_s);
    env.remove(u"ISC_PASSWORD"_s);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QStringLiteral(SOURCE_DIR));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(words.takeFirst(), words);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

QString upperKvo2(const QString& database, const QString& password, const QString& text)
{
    fb::Database db;
    db.databaseName = database;
    db.params = {u"USER_NAME=SYSDBA"_s, u"PASSWORD="_s + password, u"lc_ctype=WIN1250"_s};
    db.open();
    fb::Transaction tr(db);
    tr.start();
    fb::Query q(db, tr);
    q.sql << u"select UpperKvo2(:T) from rdb$database"_s;
    q.setParam(u"T"_s, text);
    q.execute();
    const QString result = q.field(0).asString();
    q.close();
    tr.commit();
    return result;
}

// The server's firebird.conf with one line replaced.
void replaceLine(const testsupport::PrivateServer& server, const QString& file, const QString& from, const QString& to)
{
    const QString path = server.folder() + u"/"_s + file;
    QStringList lines = readFile(path).split(u'\n');
    const qsizetype at = lines.indexOf(from);
    ASSERT_GE(at, 0) << from.toStdString() << " is not a line of " << file.toStdString();
    lines[at] = to;
    writeFile(path, lines.join(u'\n'));
}

} // namespace

// Legacy library: the server starts with Debian's active "UdfAccess = None".
// A Restrict line added below it changes nothing; replaced as the README
// says, restarted, and the README's isql line declares the functions.
TEST(ServerLibrary, TheLegacyStepsOfTheReadmeWorkWordForWord)
{
    if (!testsupport::PrivateServer::available())
        GTEST_SKIP() << "firebird3.0-server is not installed";
    const QString section = readmeSection(u"### Legacy library (Firebird 3)"_s);
    ASSERT_FALSE(section.isEmpty());
    static const QRegularExpression restrictLine(u"`(UdfAccess = Restrict )(\\S+)`"_s);
    const QRegularExpressionMatch allow = restrictLine.match(section);
    ASSERT_TRUE(allow.hasMatch()) << section.toStdString();
    EXPECT_TRUE(section.contains(u"`UdfAccess = None`"_s) && section.contains(u"replace that line"_s));
    const QString command = isqlCommand(section, u"udf/vermo_udf.sql"_s);
    ASSERT_FALSE(command.isEmpty()) << section.toStdString();

    testsupport::PrivateServer server(u"UdfAccess = None"_s);
    const QString database = server.databaseName(server.folder() + u"/udf.fdb"_s);
    fb::Database::createDatabase(database, u"SYSDBA"_s, server.password());

    // 1. The library into a folder of its own (the README's folder is the system's).
    const QString folder = server.folder() + u"/UDF"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VERMO_UDF_LIBRARY), folder + u"/Vermo_UDF.so"_s));
    const QString allowed = allow.captured(1) + folder;

    // Added below Debian's line instead of replacing it: still not allowed.
    {
        const QString conf = server.folder() + u"/firebird.conf"_s;
        writeFile(conf, readFile(conf) + allowed + u"\n"_s);
        server.restart();
        const QString added = server.databaseName(server.folder() + u"/udf-added.fdb"_s);
        fb::Database::createDatabase(added, u"SYSDBA"_s, server.password());
        runReadmeCommand(command, server, added);
        EXPECT_THROW(upperKvo2(added, server.password(), u"a"_s), fb::Error);
        QStringList lines = readFile(conf).split(u'\n');
        lines.removeAll(allowed);
        writeFile(conf, lines.join(u'\n'));
    }

    // 2. and 3. Debian's line replaced, the server restarted.
    replaceLine(server, u"firebird.conf"_s, u"UdfAccess = None"_s, allowed);
    server.restart();
    // 4. The README's command, login and character set included.
    const CommandRun declared = runReadmeCommand(command, server, database);
    EXPECT_EQ(declared.exitCode, 0) << declared.output.toStdString();
    EXPECT_EQ(upperKvo2(database, server.password(), u"Žltý kôň"_s), u"ZLTY KON"_s);
    // And again: it declares only what is missing.
    EXPECT_EQ(runReadmeCommand(command, server, database).exitCode, 0);
}

// UDR module: a changed path is read only when the server starts, and the
// script's closing list appears only when the module could be loaded; a
// module that is gone fails the script even when everything is declared.
TEST(ServerLibrary, TheUdrScriptListsTheFunctionsOnlyWhenTheModuleLoads)
{
    if (!testsupport::PrivateServer::available())
        GTEST_SKIP() << "firebird3.0-server is not installed";
    const QString section = readmeSection(u"### UDR module (Firebird 3, 4 and 5)"_s);
    const QString command = isqlCommand(section, u"udf/vermo_udr.sql"_s);
    ASSERT_FALSE(command.isEmpty()) << section.toStdString();
    const QString list = u"DECLARED_AS"_s;

    testsupport::PrivateServer server(u"UdfAccess = None"_s);
    const QString empty = server.folder() + u"/udr-empty"_s;
    const QString modules = server.folder() + u"/udr"_s;
    ASSERT_TRUE(QDir().mkpath(empty) && QDir().mkpath(modules));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VERMO_UDR_MODULE), modules + u"/libvermo_udr.so"_s));
    const QString shipped = u"\tpath = $(dir_plugins)/udr"_s;
    replaceLine(server, u"plugins.conf"_s, shipped, u"\tpath = "_s + empty);
    server.restart();
    const QString database = server.databaseName(server.folder() + u"/udr.fdb"_s);
    fb::Database::createDatabase(database, u"SYSDBA"_s, server.password());

    const CommandRun missing = runReadmeCommand(command, server, database);
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_FALSE(missing.output.contains(list)) << missing.output.toStdString();

    // The path changed, the server not restarted: it still looks in the old place.
    replaceLine(server, u"plugins.conf"_s, u"\tpath = "_s + empty, u"\tpath = "_s + modules);
    const CommandRun unread = runReadmeCommand(command, server, database);
    EXPECT_NE(unread.exitCode, 0);
    EXPECT_FALSE(unread.output.contains(list)) << unread.output.toStdString();

    server.restart();
    const CommandRun loaded = runReadmeCommand(command, server, database);
    EXPECT_EQ(loaded.exitCode, 0) << loaded.output.toStdString();
    EXPECT_TRUE(loaded.output.contains(list)) << loaded.output.toStdString();
    EXPECT_TRUE(loaded.output.contains(u"UDR vermo_udr!UpperKvo2"_s)) << loaded.output.toStdString();

    // Everything declared, the module gone: nothing to declare, and still no list.
    replaceLine(server, u"plugins.conf"_s, u"\tpath = "_s + modules, u"\tpath = "_s + empty);
    server.restart();
    const CommandRun gone = runReadmeCommand(command, server, database);
    EXPECT_NE(gone.exitCode, 0);
    EXPECT_FALSE(gone.output.contains(list)) << gone.output.toStdString();
}

// --create-database on a server that may not load the library: nothing is
// left behind, and the message names the library and the README's section.
TEST(ServerLibrary, CreatingADatabaseOnAServerWithoutTheLibraryLeavesNothing)
{
    if (!testsupport::PrivateServer::available())
        GTEST_SKIP() << "firebird3.0-server is not installed";
    testsupport::PrivateServer server(u"UdfAccess = None"_s);
    const QString file = server.folder() + u"/nova.fdb"_s;
    const QString database = server.databaseName(file);
    QTemporaryDir cwd;
    auto create = [&] {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ISC_USER"_s, u"SYSDBA"_s);
        env.insert(u"ISC_PASSWORD"_s, server.password());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(cwd.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(VOVEZADUVA_PROGRAM), {u"--create-database"_s, database});
        p.waitForFinished(120000);
        return CommandRun{p.exitCode(), QString::fromUtf8(p.readAll())};
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "first" : "again: not \"already exists\"");
        const CommandRun run = create();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains(u"Vermo_UDF"_s)) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(u"Installing the server library on a shared server"_s))
            << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(u"už existuje"_s)) << run.output.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
}

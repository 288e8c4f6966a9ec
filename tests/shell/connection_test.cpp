// The program's one connection: an embedded database file is used by one
// process at a time, a connection lost with its server is made again, a user
// who may not read the version is refused, the end of the session ends the
// program even with the upgrade window open, and the command line makes a
// database on a server through the server.
#include "core/connection_recovery.h"
#include "core/messages.h"
#include "core/unit_of_work.h"
#include "db/base_schema.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/user_store.h"
#include "shell/after_connect.h"
#include "shell/main_window.h"
#include "tests/support/private_server.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;
using testsupport::RecordingPresenter;

namespace {

const char kChildDatabase[] = "VOVEZADUVA_TEST_CHILD_DB";
const char kChildRows[] = "VOVEZADUVA_TEST_CHILD_ROWS";

QString message(const QString& name)
{
    QString text;
    LoadRCDataString(name, true, text);
    return text;
}

// A process of its own user: its own TMPDIR and HOME, and so, left to the
// program, its own embedded lock folder.
QProcessEnvironment ownUserEnvironment(const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"FIREBIRD_LOCK"_s);
    for (const char* name : {"tmp", "home"})
        QDir().mkpath(folder + u"/"_s + QString::fromLatin1(name));
    env.insert(u"TMPDIR"_s, folder + u"/tmp"_s);
    env.insert(u"HOME"_s, folder + u"/home"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, folder + u"/home/.config"_s);
    env.insert(u"XDG_DATA_HOME"_s, folder + u"/home/.local/share"_s);
    return env;
}

QString readUntil(QProcess& p, const QString& marker, int timeoutMs)
{
    QString out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains(marker) && waited.elapsed() < timeoutMs) {
        p.waitForReadyRead(200);
        out += QString::fromUtf8(p.readAllStandardOutput());
        if (p.state() == QProcess::NotRunning) {
            out += QString::fromUtf8(p.readAllStandardOutput());
            break;
        }
    }
    return out;
}

// The real program copied into <folder>/bin with this configuration file
// beside it; its path, empty when it could not be laid out.
QString programWithIni(const QTemporaryDir& dir, const QByteArray& ini)
{
    const QString bin = dir.filePath(u"bin/Vovezaduva"_s);
    QDir().mkpath(dir.filePath(u"bin"_s));
    QFile file(dir.filePath(u"bin/Vovezaduva.ini"_s));
    if (!QFile::copy(QStringLiteral(VOVEZADUVA_PROGRAM), bin) || !file.open(QIODevice::WriteOnly)
        || file.write(ini) != ini.size())
        return {};
    return bin;
}

// Sends the signal and waits up to waitMs for the program to end: the
// milliseconds it took, or -1 when it still ran (it is killed then).
qint64 endBySignal(QProcess& program, int signal, int waitMs)
{
    ::kill(pid_t(program.processId()), signal);
    QElapsedTimer ending;
    ending.start();
    if (program.waitForFinished(waitMs))
        return ending.elapsed();
    program.kill();
    program.waitForFinished(5000);
    return -1;
}

// A server that accepts the connection and never answers: the kernel takes
// the connection into the listening socket's queue, nobody reads it.
class SilentServer {
public:
    SilentServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_socket, 8) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_socket); }
    QString databaseName() const { return u"127.0.0.1/%1:/srv/evidencia.fdb"_s.arg(m_port); }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace

// The other process of the sharing test: opens the file embedded and writes
// rows with keys from the generator, one committed transaction each.
TEST(DISABLED_EmbeddedSharingChild, Writes)
{
    const QString path = qEnvironmentVariable(kChildDatabase);
    const int rows = qEnvironmentVariableIntValue(kChildRows);
    fb::Database db;
    db.databaseName = path;
    db.params = testsupport::loginParams();
    try {
        db.open();
    } catch (const fb::Error& e) {
        std::printf("refused\n%s\n", qPrintable(core::OpenFailureReason(e)));
        return;
    }
    std::printf("opened\n");
    std::fflush(stdout);
    for (int i = 0; i < rows; ++i) {
        fb::Transaction tr(db);
        tr.params = core::WriteTransaction();
        tr.start();
        fb::Query q(db, tr);
        q.sql << u"insert into sdielane (id, proces) values (gen_id(sdielane_id, 1), :P)"_s;
        q.setParam(u"P"_s, int(QCoreApplication::applicationPid()));
        q.execute();
        tr.commit();
    }
    std::printf("done %d\n", rows);
}

// Two users (two TMPDIRs, two HOMEs, so two lock folders) open one database
// file: the second is refused in the program's words, which send several
// workstations to a server, and the first one's rows are all there.
TEST(EmbeddedSharing, ASecondProcessIsRefusedAndTheFileStaysSound)
{
    constexpr int kRows = 2000;
    testsupport::TestDatabase tdb;
    tdb.exec(u"create table sdielane (id integer not null primary key, proces integer)"_s);
    tdb.exec(u"create generator sdielane_id"_s);
    tdb.db().close();
    QTemporaryDir dir;

    QProcess first;
    QProcess second;
    auto start = [&](QProcess& p, const QString& user) {
        QProcessEnvironment env = ownUserEnvironment(dir.filePath(user));
        env.insert(QString::fromLatin1(kChildDatabase), tdb.path());
        env.insert(QString::fromLatin1(kChildRows), QString::number(kRows));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_also_run_disabled_tests"_s, u"--gtest_filter=DISABLED_EmbeddedSharingChild.*"_s});
    };
    start(first, u"prvy"_s);
    ASSERT_TRUE(readUntil(first, u"opened"_s, 60000).contains(u"opened"_s));
    start(second, u"druhy"_s);
    const QString secondOut = readUntil(second, u"[  PASSED  ]"_s, 60000);
    EXPECT_TRUE(secondOut.contains(u"refused"_s)) << secondOut.toStdString();
    EXPECT_TRUE(secondOut.contains(message(u"ERR3033"_s).left(60))) << secondOut.toStdString();
    const QString firstOut = readUntil(first, u"[  PASSED  ]"_s, 180000);
    EXPECT_TRUE(firstOut.contains(u"done %1"_s.arg(kRows))) << firstOut.toStdString();
    first.waitForFinished(10000);
    second.waitForFinished(10000);

    auto again = tdb.attachAgain();
    fb::Transaction tr(*again);
    tr.start();
    fb::Query q(*again, tr);
    q.sql << u"select count(*), count(distinct id), max(id), count(distinct proces) from sdielane"_s;
    q.execute();
    EXPECT_EQ(q.field(0).asInt(), kRows);
    EXPECT_EQ(q.field(1).asInt(), kRows);
    EXPECT_EQ(q.field(2).asInt(), kRows);
    EXPECT_EQ(q.field(3).asInt(), 1);
    q.close();
    tr.commit();
    again->close();

    // The engine's full validation: its summary lists errors only when there are any.
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(u"gfix"_s, {u"-v"_s, u"-full"_s, u"-user"_s, u"SYSDBA"_s, tdb.path()});
    ASSERT_TRUE(gfix.waitForFinished(60000));
    const QString validation = QString::fromUtf8(gfix.readAll());
    EXPECT_FALSE(validation.contains(u"Summary of validation errors"_s)) << validation.toStdString();
    EXPECT_FALSE(validation.contains(u"error"_s, Qt::CaseInsensitive)) << validation.toStdString();
}

// The server restarted under the program: the next database action says so
// and offers to connect again; Yes makes the connection again (login and the
// after-connect step), the action itself is not replayed, and the same
// transaction and query work on the new connection.
TEST(Reconnect, AfterTheServerRestartsTheNextActionOffersToConnectAgain)
{
    if (!testsupport::PrivateServer::available())
        GTEST_SKIP() << "firebird3.0-server is not installed";
    testsupport::PrivateServer server;
    const QString database = server.databaseName(server.folder() + u"/obnova.fdb"_s);
    fb::Database::createDatabase(database, u"SYSDBA"_s, server.password());

    QTemporaryDir dir;
    platform::UserStore::setFileName(dir.filePath(u"user.ini"_s));
    {
        QFile ini(dir.filePath(u"Vovezaduva.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\nShiftForClose=0\nDatabase=" + database.toUtf8() + "\nPassword="
                  + server.password().toUtf8() + "\n");
    }
    RecordingPresenter presenter;
    int afterConnects = 0;
    TfrmMain::Environment env;
    env.programPath = dir.filePath(u"Vovezaduva"_s);
    env.modules.clear();
    env.afterConnect = [&](shell::AfterConnectContext&) {
        ++afterConnects;
        return shell::AfterConnectResult::Continue;
    };
    TfrmMain w(env);
    ASSERT_TRUE(w.IBD.isConnected());
    ASSERT_EQ(afterConnects, 1);

    fb::Transaction tr(w.IBD);
    tr.params = core::WriteTransaction();
    fb::Query q(w.IBD, tr);
    q.sql << u"select count(*) from rdb$relations"_s;
    int runs = 0;
    auto work = [&] {
        q.execute();
        q.close();
        ++runs;
    };
    ASSERT_TRUE(core::RunUnitOfWork(tr, work));

    const QString question = message(u"ERR3030"_s);
    EXPECT_EQ(question, u"Spojenie s databázou bolo prerušené. Pripojiť znova?"_s);
    server.restart();
    // No: still without a connection, and the next action asks again.
    presenter.answer(mrNo);
    EXPECT_FALSE(core::RunUnitOfWork(tr, work));
    presenter.answer(mrYes);
    EXPECT_FALSE(core::RunUnitOfWork(tr, work));
    ASSERT_EQ(presenter.count(), 2);
    for (const MessageRequest& r : presenter.requests) {
        EXPECT_EQ(r.text, question);
        EXPECT_EQ(r.buttons, TMsgDlgButtons(mbYes | mbNo));
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(w.IBD.isConnected());
    EXPECT_EQ(afterConnects, 2);

    EXPECT_TRUE(core::RunUnitOfWork(tr, work));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(presenter.count(), 2);
    platform::UserStore::setFileName(QString());
}

// A server that never answers: the start-up gives up after the stated time
// and says in the program's words which database could not be opened.
TEST(StartUp, ASilentServerEndsWithTheMessageWithinTheTimeout)
{
    SilentServer server;
    ASSERT_GT(server.port(), 0);
    QTemporaryDir dir;
    platform::UserStore::setFileName(dir.filePath(u"user.ini"_s));
    {
        QFile ini(dir.filePath(u"Vovezaduva.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\nShiftForClose=0\nDatabase=" + server.databaseName().toUtf8() + "\n");
    }
    RecordingPresenter presenter;
    TfrmMain::Environment env;
    env.programPath = dir.filePath(u"Vovezaduva"_s);
    env.modules.clear();
    QElapsedTimer waited;
    waited.start();
    TfrmMain w(env);
    const qint64 seconds = waited.elapsed() / 1000;
    EXPECT_FALSE(w.IBD.isConnected());
    EXPECT_GE(seconds, fb::kConnectTimeoutSeconds - 1);
    EXPECT_LE(seconds, 20);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().code, core::kCannotOpen);
    EXPECT_TRUE(presenter.last().text.contains(server.databaseName())) << presenter.last().text.toStdString();
    EXPECT_TRUE(presenter.last().text.contains(u"Databázový server neodpovedal do 15 sekúnd."_s))
        << presenter.last().text.toStdString();
    platform::UserStore::setFileName(QString());
}

// SIGTERM while the program waits for that server: it ends at once.
TEST(SessionEnd, SigtermWhileConnectingToASilentServerEndsTheProgram)
{
    SilentServer server;
    ASSERT_GT(server.port(), 0);
    QTemporaryDir dir;
    const QString bin = programWithIni(dir, "[Settings]\nShiftForClose=0\nDatabase=" + server.databaseName().toUtf8() + "\n");
    ASSERT_FALSE(bin.isEmpty());
    QProcess program;
    QProcessEnvironment env = ownUserEnvironment(dir.filePath(u"user"_s));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(bin, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_FALSE(program.waitForFinished(3000)) << program.readAll().toStdString();
    EXPECT_GE(endBySignal(program, SIGTERM, 3000), 0) << "still running 3 s after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
}

// A login whose user may not read the version table: refused in the
// program's words and the program ends; no upgrade is offered.
TEST(StartUp, AUserWhoMayNotReadTheVersionIsRefusedWithoutAnUpgrade)
{
    testsupport::TestDatabase tdb(testsupport::TestDatabase::Level::Supported);
    fb::Database db;
    db.databaseName = tdb.path();
    db.params = {u"USER_NAME=INY"_s, u"PASSWORD=x"_s, u"lc_ctype=WIN1250"_s};  // granted nothing
    db.open();
    fb::Transaction tr(db);
    TProgramSettings settings;
    TPristupovePrava rights{};
    bool upgradeOffered = false;
    shell::AfterConnectContext ctx{db, tr, settings, rights, 114, u"PC"_s, [&] { upgradeOffered = true; }};
    RecordingPresenter presenter;
    EXPECT_EQ(shell::IBDAfterConnect(ctx), shell::AfterConnectResult::EndProgram);
    EXPECT_FALSE(upgradeOffered);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().code, 3036);
    EXPECT_TRUE(presenter.last().text.contains(u"Užívateľ INY na to nemá právo"_s)) << presenter.last().text.toStdString();
    EXPECT_TRUE(presenter.last().text.contains(u"DATABASE_UPDATES"_s));
}

// The same login on the command line: --upgrade is refused with the same
// message and a non-zero exit, and no script is started.
TEST(CommandLine, UpgradeByAUserWhoMayNotReadTheVersionIsRefused)
{
    testsupport::TestDatabase tdb(testsupport::TestDatabase::Level::Supported);
    tdb.db().close();  // the program opens the file alone
    QTemporaryDir dir;
    const QString bin = programWithIni(dir, "[Settings]\nDatabase=" + tdb.path().toUtf8() + "\nUser_Name=INY\nPassword=x\n");
    ASSERT_FALSE(bin.isEmpty());
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(bin, {u"--upgrade"_s});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString out = QString::fromUtf8(program.readAll());
    EXPECT_NE(program.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u"Hlásenie #3036"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"Užívateľ INY na to nemá právo"_s)) << out.toStdString();
    EXPECT_FALSE(out.contains(u"aktualizácia na verziu"_s)) << out.toStdString();
}

// SIGTERM or SIGHUP (logout, shutdown) while the upgrade window is open at
// start-up: the real program ends within a few seconds and writes nothing.
TEST(SessionEnd, SigtermOrSighupWithTheUpgradeWindowOpenEndsTheProgram)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        QTemporaryDir dir;
        const QString bin = dir.filePath(u"bin/Vovezaduva"_s);
        QDir().mkpath(dir.filePath(u"bin/Data"_s));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VOVEZADUVA_PROGRAM), bin));
        const QString database = dir.filePath(u"bin/Data/Vovezaduva.fdb"_s);
        db::createBaseDatabase(database, QString::fromLatin1(testsupport::kUser), QString::fromLatin1(testsupport::kPassword));
        {
            QFile ini(dir.filePath(u"bin/Vovezaduva.ini"_s));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[Settings]\nShiftForClose=0\nDatabase=" + database.toUtf8() + "\nUser_Name=SYSDBA\n"
                      "Password=masterkey\nReports=" + dir.filePath(u"Reports"_s).toUtf8() + "\nBackups="
                      + dir.filePath(u"Zalohy"_s).toUtf8() + "\n");
        }
        QProcess program;
        QProcessEnvironment env = ownUserEnvironment(dir.filePath(u"user"_s));
        env.remove(u"FIREBIRD"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(bin, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // A database at version 0: the program waits in the upgrade window.
        EXPECT_FALSE(program.waitForFinished(4000)) << program.readAll().toStdString();
        EXPECT_GE(endBySignal(program, signal, 5000), 0) << "still running 5 s after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();

        fb::Database db;
        db.databaseName = database;
        db.params = testsupport::loginParams();
        db.open();
        fb::Transaction tr(db);
        tr.start();
        fb::Query q(db, tr);
        q.sql << u"select count(*) from database_updates"_s;
        q.execute();
        EXPECT_EQ(q.field(0).asInt(), 0) << "no script ran";
        q.close();
        tr.commit();
    }
}

// --create-database and the demo data tool with host/port:path: made through
// the server, nothing named after the host made here; a folder the server
// lacks is refused with the name whole.
TEST(CommandLine, CreateDatabaseAndDemoDataWorkThroughTheServer)
{
    if (!testsupport::PrivateServer::available())
        GTEST_SKIP() << "firebird3.0-server is not installed";
    // The server may load the program's own server library, as a shared server does.
    QString udfAccess;
    {
        QFile conf(QStringLiteral(VOVEZADUVA_FIREBIRD_ROOT) + u"/firebird.conf"_s);
        ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromUtf8(conf.readAll()).split(u'\n'))
            if (line.startsWith(u"UdfAccess"_s))
                udfAccess = line;
    }
    testsupport::PrivateServer server(udfAccess);
    QTemporaryDir cwd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ISC_USER"_s, u"SYSDBA"_s);
    env.insert(u"ISC_PASSWORD"_s, server.password());
    auto run = [&](const QString& program, const QStringList& args, QString& output) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(cwd.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        p.waitForFinished(300000);
        output = QString::fromUtf8(p.readAll());
        return p.exitCode();
    };
    QString out;
    const QString database = server.databaseName(server.folder() + u"/demo.fdb"_s);
    EXPECT_EQ(run(QStringLiteral(VOVEZADUVA_PROGRAM), {u"--create-database"_s, database}, out), 0) << out.toStdString();
    EXPECT_TRUE(QFile::exists(server.folder() + u"/demo.fdb"_s));
    // Made again: it exists, on the server.
    EXPECT_EQ(run(QStringLiteral(VOVEZADUVA_PROGRAM), {u"--create-database"_s, database}, out), 1);
    EXPECT_TRUE(out.contains(u"Databáza %1 už existuje."_s.arg(database))) << out.toStdString();
    // A folder the server does not have.
    const QString nowhere = server.databaseName(u"/nie/je/taky/priecinok/x.fdb"_s);
    EXPECT_EQ(run(QStringLiteral(VOVEZADUVA_PROGRAM), {u"--create-database"_s, nowhere}, out), 1);
    EXPECT_TRUE(out.contains(u"Databázu %1 nie je možné vytvoriť."_s.arg(nowhere))) << out.toStdString();

    EXPECT_EQ(run(QStringLiteral(VOVEZADUVA_DEMO_DATA), {database}, out), 0) << out.toStdString();
    EXPECT_EQ(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    fb::Database db;
    db.databaseName = database;
    db.params = {u"USER_NAME=SYSDBA"_s, u"PASSWORD="_s + server.password(), u"lc_ctype=WIN1250"_s};
    db.open();
    fb::Transaction tr(db);
    tr.start();
    fb::Query q(db, tr);
    q.sql << u"select (select count(*) from adresar), (select max(version) from database_updates) from rdb$database"_s;
    q.execute();
    EXPECT_GT(q.field(0).asInt(), 0);
    EXPECT_EQ(q.field(1).asInt(), VOVEZADUVA_TEST_SUPPORTED);
    q.close();
    tr.commit();
}

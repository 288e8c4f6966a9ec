/*
 * Runs a Firebird server process of the test's own, rooted in a temporary folder. The constructor
 * picks a free loopback port and writes firebird.conf and an empty databases.conf into the root.
 * It copies the intl module and plugins.conf and links the plugin libraries from the system
 * installation. It then creates the security database with isql-fb under the same environment and
 * only then calls start. start launches the server and polls the port until a connection succeeds;
 * stop ends the process. m_root and m_port are kept across restart, so databaseName stays valid.
 */
#include "tests/support/private_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <stdexcept>

namespace testsupport {
namespace {

const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kSystemRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

int freePort()
{
    // Port 0 lets the system pick an unused loopback port. The probe closes on return, leaving the
    // port number for firebird.conf.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free port");
    return probe.serverPort();
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // A short write counts as a failure, the same as a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// isql and the server both get this environment, so they share the root and lock folder.
QProcessEnvironment rootEnvironment(const QString& root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
    return env;
}

} // namespace

bool PrivateServer::available()
{
    // Both programs are needed, because the constructor builds the security database with isql-fb.
    return QFileInfo(kServer).isExecutable() && !QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty();
}

PrivateServer::PrivateServer(const QString& extraConfig)
{
    const QString root = m_root.path();
    m_port = freePort();
    QDir dir(root);
    dir.mkpath(QStringLiteral("intl"));
    dir.mkpath(QStringLiteral("plugins"));
    dir.mkpath(QStringLiteral("lock"));
    writeFile(dir.filePath(QStringLiteral("firebird.conf")),
              QStringLiteral("SecurityDatabase = %1/security3.fdb\nRemoteServicePort = %2\n"
                             "RemoteBindAddress = 127.0.0.1\nServerMode = Super\n%3\n")
                  .arg(root)
                  .arg(m_port)
                  .arg(extraConfig)
                  .toUtf8());
    writeFile(dir.filePath(QStringLiteral("databases.conf")), QByteArray());
    QFile::copy(kSystemRoot + QStringLiteral("/plugins.conf"), dir.filePath(QStringLiteral("plugins.conf")));
    // The engine ignores a symlinked intl module.
    QFile::copy(kSystemRoot + QStringLiteral("/intl/libfbintl.so"), dir.filePath(QStringLiteral("intl/libfbintl.so")));
    QFile::copy(kSystemRoot + QStringLiteral("/intl/fbintl.conf"), dir.filePath(QStringLiteral("intl/fbintl.conf")));
    // The plugin libraries are linked, not copied; only the intl module has to be a real file.
    for (const QFileInfo& plugin : QDir(kSystemRoot + QStringLiteral("/plugins")).entryInfoList({QStringLiteral("*.so")}))
        QFile::link(plugin.absoluteFilePath(), dir.filePath(QStringLiteral("plugins/") + plugin.fileName()));

    // The security database, made by isql in the server's own root.
    QProcess isql;
    isql.setProcessEnvironment(rootEnvironment(root));
    // SYSDBA is created with the Srp plugin and the fixture's password. Closing the write channel
    // gives isql end of input so it exits.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    isql.write(QStringLiteral("create database '%1/security3.fdb';\n"
                              "create user SYSDBA password '%2' using plugin Srp;\ncommit;\n")
                   .arg(root, password())
                   .toUtf8());
    isql.closeWriteChannel();
    // Waits up to 30 seconds. A timeout or a nonzero exit throws with isql's error output.
    if (!isql.waitForFinished(30000) || isql.exitCode() != 0)
        throw std::runtime_error("security database: " + isql.readAllStandardError().toStdString());

    start();
}

void PrivateServer::start()
{
    m_server.setProcessEnvironment(rootEnvironment(m_root.path()));
    // Merged channels let the failure message include everything the server printed.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(kServer, {});
    if (!m_server.waitForStarted(10000))
        throw std::runtime_error("the server did not start");
    QElapsedTimer waited;
    waited.start();
    // Tries to connect for up to 15 seconds, 200 ms per attempt with 50 ms pauses. It gives up
    // early if the process has exited, and then throws.
    while (waited.elapsed() < 15000) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200))
            return;
        if (m_server.state() != QProcess::Running)
            break;
        QThread::msleep(50);
    }
    throw std::runtime_error("the server does not listen: " + m_server.readAll().toStdString());
}

void PrivateServer::restart()
{
    // The same root and port are reused, so names from databaseName still reach the restarted
    // server.
    stop();
    start();
}

PrivateServer::~PrivateServer()
{
    stop();
}

void PrivateServer::stop()
{
    // It may ignore TERM: then KILL, by its own pid only.
    if (m_server.state() != QProcess::NotRunning) {
        // TERM gets one second. After that the process is killed and given five more seconds.
        m_server.terminate();
        if (!m_server.waitForFinished(1000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

QString PrivateServer::databaseName(const QString& file) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(file);
}

} // namespace testsupport

#pragma once

// A Firebird server of the test's own, for what the embedded engine cannot
// show: logins that are checked. It listens on a free port of 127.0.0.1 with
// its own root, security database and SYSDBA password, and is stopped with
// the fixture.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class PrivateServer {
public:
    // The server and isql-fb are installed (firebird3.0-server, firebird3.0-utils).
    static bool available();

    // extraConfig: more lines of its firebird.conf (e.g. UdfAccess).
    explicit PrivateServer(const QString& extraConfig = QString());  // throws std::runtime_error when it cannot start
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // "127.0.0.1/<port>:<file>", the way the configuration file names it.
    QString databaseName(const QString& file) const;
    QString password() const { return QStringLiteral("tajne-heslo"); }
    QString folder() const { return m_root.path(); }

    // Stops the server (as a crash would: every attachment is lost) and starts
    // it again on the same port.
    void restart();

private:
    void start();
    void stop();

    QTemporaryDir m_root;
    QProcess m_server;
    int m_port = 0;
};

} // namespace testsupport

#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace platform {
namespace {

const QByteArray kActivate = "activate\n";

bool askRunningCopy(const QString& serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(1000);
    // Wait for the answer so the request is not lost when this copy ends at once.
    socket.waitForReadyRead(1000);
    socket.disconnectFromServer();
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , m_serverName(QStringLiteral("%1-%2").arg(name).arg(::getuid()))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::otherInstanceActivated()
{
    if (m_server)
        return false;
    if (askRunningCopy(m_serverName))
        return true;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // A socket left behind by a copy that crashed: nobody answered on it.
        QLocalServer::removeServer(m_serverName);
        if (!m_server->listen(m_serverName)) {
            // Two copies starting at the same instant: the other one won.
            if (askRunningCopy(m_serverName))
                return true;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(kActivate)) {
                    socket->write("ok\n");
                    emit activationRequested();
                }
            });
        }
    });
    return false;
}

} // namespace platform

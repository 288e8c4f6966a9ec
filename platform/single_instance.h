#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

// One running copy of the program per user. The first copy listens on a local
// socket named after the user; a later copy finds it there, asks it to come to
// the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` tells programs apart; the user's id is added to it.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy runs: it has been asked to come to the front.
    // Otherwise this copy starts listening and becomes the one.
    bool otherInstanceActivated();

    QString serverName() const { return m_serverName; }

signals:
    // A later copy asked this one to come to the front.
    void activationRequested();

private:
    QString m_serverName;
    QLocalServer* m_server = nullptr;
};

} // namespace platform

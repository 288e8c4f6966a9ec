#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace platform {

struct MailMessage {
    QString recipientName;
    QString recipientAddress;
    QString subject;
    QString body;
    QString attachment;  // a file to attach, or empty
};

// Hands a message to the user's e-mail client. Where the desktop can attach a
// file (xdg-email) the message goes with its attachment; otherwise a mailto:
// link opens a new message with the body alone.
class MailHandoff {
public:
    enum class Route { None, XdgEmail, MailtoLink };

    MailHandoff();

    // True when the client took the message.
    bool send(const MailMessage& message);
    Route lastRoute() const { return m_lastRoute; }

    static QUrl mailtoUrl(const MailMessage& message);
    static QStringList xdgEmailArguments(const MailMessage& message);

    // The outside world, replaceable in tests.
    std::function<QString(const QString&)> findExecutable;                  // "" when not found
    std::function<int(const QString&, const QStringList&)> runProgram;       // exit code, -1 when it did not run
    std::function<bool(const QUrl&)> openUrl;

private:
    Route m_lastRoute = Route::None;
};

} // namespace platform

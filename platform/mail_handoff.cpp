#include "platform/mail_handoff.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

constexpr int kXdgNoTool = 3;
constexpr int kXdgActionFailed = 4;

} // namespace

MailHandoff::MailHandoff()
    : findExecutable([](const QString& name) { return QStandardPaths::findExecutable(name); })
    , runProgram([](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForStarted(5000))
            return -1;
        // xdg-email returns once the client has the message.
        if (!p.waitForFinished(60000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    })
    , openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
}

QUrl MailHandoff::mailtoUrl(const MailMessage& message)
{
    // Everything but the plain characters percent-encoded, so an "&" or "=" in
    // the body cannot start a field of its own.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(message.recipientAddress, "@")
                               + "?subject=" + QUrl::toPercentEncoding(message.subject)
                               + "&body=" + QUrl::toPercentEncoding(message.body);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QStringList MailHandoff::xdgEmailArguments(const MailMessage& message)
{
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), message.subject, QStringLiteral("--body"),
                     message.body};
    if (!message.attachment.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(message.attachment).absoluteFilePath();
    args << message.recipientAddress;
    return args;
}

bool MailHandoff::send(const MailMessage& message)
{
    m_lastRoute = Route::None;
    const QString xdgEmail = findExecutable(QStringLiteral("xdg-email"));
    if (!xdgEmail.isEmpty()) {
        m_lastRoute = Route::XdgEmail;
        const int exit = runProgram(xdgEmail, xdgEmailArguments(message));
        if (exit == 0)
            return true;
        // 3: no tool to open it with, 4: the client failed. A mailto link goes
        // through the same desktop tools, and xdg-open would only claim that
        // it started.
        if (exit == kXdgNoTool || exit == kXdgActionFailed)
            return false;
    }
    m_lastRoute = Route::MailtoLink;
    return openUrl(mailtoUrl(message));
}

} // namespace platform

/*
 * Keeps the reconnect callback and turns open failures into the program's messages. OfferReconnect
 * asks the user first and only then calls whatever SetReconnect stored; OpenFailureReason tests
 * the engine's error codes in a fixed order and falls back to the exception's own text.
 */
#include "core/connection_recovery.h"

#include "core/messages.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"

namespace core {
namespace {

std::function<bool()>& reconnectFunction()
{
    // A function-local static, so it exists whenever it is first set or asked, whatever the
    // start-up order.
    static std::function<bool()> reconnect;
    return reconnect;
}

QString messageText(const QString& name)
{
    QString text;
    LoadRCDataString(name, true, text);
    return text;
}

} // namespace

void SetReconnect(std::function<bool()> reconnect)
{
    reconnectFunction() = std::move(reconnect);
}

bool OfferReconnect(int message)
{
    QString text;
    GetErrorMessageString(message, text);
    if (GrayMessagedlg(text, mtConfirmation, mbYes | mbNo, 0, mrYes) != mrYes)
        return false;
    const std::function<bool()>& reconnect = reconnectFunction();
    // With no callback stored, a Yes still returns false.
    return reconnect && reconnect();
}

QString OpenFailureReason(const std::exception& error)
{
    const auto* e = dynamic_cast<const fb::Error*>(&error);
    // Not an engine error: the standard exception text, read in the local 8-bit encoding.
    if (!e)
        return QString::fromLocal8Bit(error.what());
    if (fb::isOpenedByAnotherProcess(*e))
        return messageText(QStringLiteral("ERR3033"));
    if (e->hasCode(335544472))  // login refused
        return messageText(QStringLiteral("IBERR335544472"));
    if (e->hasCode(335544421))  // it took the connection and never answered: the client gave up
        return messageText(QStringLiteral("ERR3051")).replace(QLatin1String("%1"),
                                                             QString::number(fb::kConnectTimeoutSeconds))
               + QStringLiteral("\r\n\r\n") + e->message();
    if (e->hasCode(335544721) || e->hasCode(335544722))  // no server there
        return messageText(QStringLiteral("ERR3035")) + QStringLiteral("\r\n\r\n") + e->message();
    // Matched on the main error code only, unlike the hasCode tests above.
    if (e->errorCode() == 335544344)  // I/O error: the operating system's reason follows
        return messageText(QStringLiteral("ERR3034")) + QStringLiteral("\r\n\r\n") + e->message();
    return e->message();
}

void ShowOpenFailure(const QString& databaseName, const std::exception& error)
{
    ErrorMessage(kCannotOpen, mtError, QStringList{databaseName, OpenFailureReason(error)});
}

} // namespace core

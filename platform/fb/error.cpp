#include "error.h"

#include "text_codec.h"

#include <QStringList>

namespace fb {

Error::Error(long errorCode, int sqlCode, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_errorCode(errorCode)
    , m_sqlCode(sqlCode)
    , m_message(message)
{
}

Error Error::fromStatus(const ISC_STATUS* status)
{
    const long code = status[1];
    const int sqlCode = static_cast<int>(isc_sqlcode(status));
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << fromWin1250(QByteArray(buffer));
    return Error(code, sqlCode, lines.join(QLatin1Char('\n')));
}

UnboundParameter::UnboundParameter(const QString& name)
    : std::logic_error(QStringLiteral("Parameter :%1 is not set").arg(name).toStdString())
    , m_name(name)
{
}

void raise(const QString& message)
{
    throw Error(0, 0, message);
}

} // namespace fb

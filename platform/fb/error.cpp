/*
 * Turns client-library status vectors into Error exceptions and classifies errors by the codes
 * they carry. fromStatus gathers the readable message lines from fb_interpret and every gds code
 * in the vector, so hasCode can test any code and not just the first. isConnectionLost and
 * isOpenedByAnotherProcess rely on that full list.
 */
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
    // The second slot holds the first error code.
    const long code = status[1];
    const int sqlCode = static_cast<int>(isc_sqlcode(status));
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    // fb_interpret advances cursor by one message per call and returns 0 when none is left.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << fromWin1250(QByteArray(buffer));
    Error error(code, sqlCode, lines.join(QLatin1Char('\n')));
    // The status vector: clusters of an argument type and its value(s).
    for (const ISC_STATUS* s = status; *s != isc_arg_end;) {
        const ISC_STATUS type = *s++;
        if (type == isc_arg_gds)
            error.m_codes << long(*s);
        // A cstring argument takes two slots (length and pointer); every other argument type takes
        // one.
        s += (type == isc_arg_cstring) ? 2 : 1;
    }
    return error;
}

bool isConnectionLost(const Error& error)
{
    // Each code is looked for anywhere in the error's list, since a lost connection may show up
    // behind a general error.
    for (long code : {335544721L /* network error */, 335544726L /* read */, 335544727L /* write */,
                      335544741L /* connection lost */, 335544648L /* connection lost */,
                      335544856L /* attachment shut down */})
        if (error.hasCode(code))
            return true;
    return false;
}

bool isOpenedByAnotherProcess(const Error& error)
{
    return error.hasCode(335545107L);  // already opened with an incompatible engine instance
}

UnboundParameter::UnboundParameter(const QString& name)
    : std::logic_error(QStringLiteral("Parameter :%1 is not set").arg(name).toStdString())
    , m_name(name)
{
}

void raise(const QString& message)
{
    // Code 0 and SQL code 0 mark errors of this layer.
    throw Error(0, 0, message);
}

} // namespace fb

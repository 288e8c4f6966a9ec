#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

#include <ibase.h>

namespace fb {

// A failure reported by the database server or by this client layer.
// errorCode() is the server's first error code (e.g. 335544466 for a foreign-key
// violation), 0 for errors raised by the layer itself.
class Error : public std::runtime_error {
public:
    Error(long errorCode, int sqlCode, const QString& message);

    long errorCode() const { return m_errorCode; }
    int sqlCode() const { return m_sqlCode; }
    const QString& message() const { return m_message; }
    // Every error code the server gave, the first one included (the first
    // alone often says only "I/O error" where a later one says why).
    const QList<long>& codes() const { return m_codes; }
    bool hasCode(long code) const { return code == m_errorCode || m_codes.contains(code); }

    // Builds the error from a status vector that holds a failure.
    static Error fromStatus(const ISC_STATUS* status);

private:
    long m_errorCode;
    int m_sqlCode;
    QString m_message;
    QList<long> m_codes;
};

// The attachment is gone: the server went away or was restarted, the network
// broke, or the connection was shut down. Only a new attachment helps.
bool isConnectionLost(const Error& error);

// The database file is open in another process's embedded engine (refused
// by the engine's exclusive lock on the file).
bool isOpenedByAnotherProcess(const Error& error);

// Throws Error when the status vector reports a failure.
inline void check(const ISC_STATUS* status)
{
    if (status[0] == 1 && status[1] != 0)
        throw Error::fromStatus(status);
}

// A statement executed with a named parameter that nothing set: a fault of
// the calling code, raised before the statement is executed (a NULL is set
// explicitly, with an invalid QVariant). Not an Error, since no server said it:
// the error report of the windows passes it on to the exception report.
class UnboundParameter : public std::logic_error {
public:
    explicit UnboundParameter(const QString& name);
    // The parameter's name, upper-cased, without the colon.
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

// An error of this layer (wrong parameter name, no current row, ...).
[[noreturn]] void raise(const QString& message);

} // namespace fb

#pragma once

// What the exception report says about an error and where it keeps it: the
// report blocks, the log file beside the program, and the call stack taken
// when the error was thrown.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <vector>

class QWidget;

namespace shell {

// The call stack of the last exception thrown on a thread, recorded at the throw.
struct ThrowTrace {
    std::vector<void*> frames;  // return addresses, innermost first
    QDateTime time;
    bool valid() const { return !frames.empty(); }
};

// Switches recording of throw stacks on or off (on by the exception handler).
void setThrowTracing(bool on);
// The stack of the last exception thrown on the calling thread.
ThrowTrace lastThrowTrace();

struct ExceptionInfo {
    QString className;          // e.g. "fb::Error"
    QString message;            // the error's own text
    bool mainThread = true;
    QString threadDescription;  // for an error of another thread
    ThrowTrace trace;
};

// Describes an exception (class, message); the trace is the caller's to add.
ExceptionInfo describeException(const std::exception_ptr& error);

inline constexpr int kReportBlockWidth = 100;

// The message as the dialog shows it: a point at the end, CR LF line breaks.
QString dialogMessage(const QString& message);

// First block: class, thread or address, delimiter.
QStringList reportHeader(const ExceptionInfo& info);
// The rest: stack, system, loaded modules, active controls; each block ends with a delimiter.
QStringList reportStack(const ThrowTrace& trace);
QStringList reportSystem();
QStringList reportModules();
QStringList reportControls(QWidget* focused);

// "<program folder>/<program name>_Err.log", and the name a sent log takes.
QString errorLogFile();
QString sentErrorLogFile(const QDate& date);

// Appends one error to the log: an empty line when the log already holds text,
// the stamp, then every line without its trailing blanks, CR LF after each.
// A log that cannot be opened is skipped; returns whether it was written.
bool ReportToLog(const QString& logFile, const QString& message, const QStringList& report, const QDateTime& now);

} // namespace shell

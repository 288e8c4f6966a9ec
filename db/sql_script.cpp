/*
 * splitScript scans the script one character at a time: it copies quoted text whole, drops
 * comments and cuts at the current terminator. runScript then executes each piece in its own
 * transaction on a single fb::Transaction object and stops at the first failure, after rolling
 * that failure back.
 */
#include "sql_script.h"

#include "platform/fb/database.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QRegularExpression>

namespace db {

QStringList splitScript(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // isql's own switch: a script that stops at its first error.
    static const QRegularExpression setBail(QStringLiteral("^\\s*SET\\s+BAIL\\s+(ON|OFF)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    auto flush = [&]() {
        const QString s = current.trimmed();
        if (!s.isEmpty()) {
            // A SET TERM changes the terminator and is not kept; SET BAIL and COMMIT lines are
            // dropped as well.
            const auto m = setTerm.match(s);
            if (m.hasMatch())
                terminator = m.captured(1);
            else if (!setBail.match(s).hasMatch() && s.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0
                     && s.compare(QLatin1String("COMMIT WORK"), Qt::CaseInsensitive) != 0)
                statements << s; // isql's COMMIT: every statement is committed anyway

        }
        current.clear();
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = script.indexOf(c, i + 1);
            // An unclosed quote runs to the end of the script.
            j = j < 0 ? n : j + 1;
            current += script.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            qsizetype j = script.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            // The newline itself stays, which keeps the words on either side apart.
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            qsizetype j = script.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            current += QLatin1Char(' ');
            i = j;
        } else if (script.mid(i, terminator.size()) == terminator) {
            // "SET TERM x" is itself ended by the terminator it replaces.
            flush();
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    flush();
    return statements;
}

void runScript(fb::Database& database, const QString& script)
{
    fb::Transaction tr(database);
    for (const QString& statement : splitScript(script)) {
        // tr can be started again because each pass ends it with a commit or a rollback.
        tr.start();
        try {
            fb::Query q(database, tr);
            q.paramCheck = false;
            q.sql << statement;
            q.execute();
            q.close();
            tr.commit();
        } catch (...) {
            // Statements committed earlier stay in the database.
            tr.rollback();
            throw;
        }
    }
}

} // namespace db

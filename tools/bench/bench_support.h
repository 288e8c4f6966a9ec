#pragma once
// What every benchmark shares: the median of its runs, its command-line options
// and the database it measures.

#include "core/messages.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

// The middle run (the upper one of an even count); 0 when nothing ran.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The word after NAME on the command line, or empty.
inline QString option(const QStringList& args, const QString& name)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// A positive whole number after NAME, or the fallback.
inline int option(const QStringList& args, const QString& name, int fallback)
{
    const int n = option(args, name).toInt();
    return n > 0 ? n : fallback;
}

// The database at path through the embedded engine beside the benchmark.
inline void openEmbedded(fb::Database& db, const QString& path)
{
    fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
    db.databaseName = path;
    db.params = {QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=masterkey"),
                 QStringLiteral("lc_ctype=WIN1250")};
    db.open();
}

// A message the program would show, written to stderr instead of a dialog
// nobody can answer; with endRun the benchmark ends on the first one (a list
// that failed its query has measured nothing).
class StderrMessages : public MessagePresenter {
public:
    explicit StderrMessages(bool endRun = false) : m_endRun(endRun) {}
    int show(const MessageRequest& request) override
    {
        std::fprintf(stderr, "%s\n", request.text.toUtf8().constData());
        if (m_endRun)
            std::exit(1);
        return request.defaultResult;
    }

private:
    bool m_endRun;
};

} // namespace bench

#pragma once
// What every benchmark shares: the median of its runs, its command-line options
// and the database it measures.

#include "platform/fb/database.h"
#include "platform/fb/engine.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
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

} // namespace bench

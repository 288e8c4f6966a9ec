// The search key of the server library against the engine's own upper(): on an
// embedded database with a million rows of Slovak names, times
//     select count(*) from t where UpperKvo2(name) starting 'ZIL'
// through the legacy library (UDF), through the UDR module (the same mapping,
// VARCHAR in and out) and with upper(name), several runs each, and prints the
// medians and the median ratios to upper() (the aims: UDF 1.3 at most with the
// call guard off, UDR 2.5 at most). Then the rate of NumInWords calls.
//
// Firebird 3 guards every external-function call with a handful of signal
// system calls (sigaction, sigprocmask) unless its firebird.conf says
// BugcheckAbort = 1; that guard, not the library, is most of a call's cost.
// A UDR call has no such guard. So the measurement runs twice: with the build's
// engine root as it is, then (in a child process, as the engine reads its
// configuration once) with a copy of that root that adds BugcheckAbort = 1.
//
// Usage: udf_bench [--rows N] [--runs N]    (default 1000000 rows, 7 runs)

#include "db/base_schema.h"
#include "db/sql_script.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "udf/num_in_words_svk.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

const QStringList kLogin = {QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=masterkey"),
                            QStringLiteral("lc_ctype=WIN1250")};

void exec(fb::Database& db, const QString& sql)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Query q(db, tr);
    q.paramCheck = false;
    q.sql << sql;
    q.execute();
    q.close();
    tr.commit();
}

// The seconds of this thread's processor time so far. The embedded engine runs
// a query in the thread that asks for it, so this counts the query's own work
// and not the time other processes of a busy machine take from it.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Timing {
    double wall = 0;  // seconds on the clock
    double cpu = 0;   // seconds of processor time of this thread
};

// How long a select takes to its single value, and that value.
Timing timeScalar(fb::Database& db, const QString& sql, qint64* result = nullptr)
{
    fb::Transaction tr(db);
    tr.params << QStringLiteral("read") << QStringLiteral("read_committed") << QStringLiteral("rec_version");
    tr.start();
    fb::Query q(db, tr);
    q.paramCheck = false;
    q.sql << sql;
    QElapsedTimer timer;
    const double cpuStart = threadSeconds();
    timer.start();
    q.execute();
    const qint64 value = q.field(0).asInt64();
    const Timing t{static_cast<double>(timer.nsecsElapsed()) / 1e9, threadSeconds() - cpuStart};
    q.close();
    tr.commit();
    if (result != nullptr)
        *result = value;
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Surnames, first names and towns of the kind the address book holds; several
// start with Žil- or Zil- so that the search finds something.
const char* const kSurnames[] = {"Žilinský", "Kováč", "Horváth", "Zilka", "Tóth", "Baláž", "Šimko", "Ďurica",
                                 "Čech", "Kráľ", "Žiak", "Mráz", "Šťastný", "Žilková", "Ľupták", "Novotná",
                                 "Zigo"};
const char* const kFirstNames[] = {"Peter", "Ján", "Mária", "Zuzana", "Ľubomír", "Štefan", "Jozef", "Katarína",
                                   "Žofia", "Ondrej", "Anna"};
const char* const kTowns[] = {"Žilina", "Košice", "Bratislava", "Martin", "Ružomberok", "Čadca", "Trenčín",
                              "Banská Bystrica", "Prešov"};

// A PSQL DECODE over the list, chosen by the index expression.
template <std::size_t N>
QString decodeList(const QString& index, const char* const (&items)[N])
{
    QString s = QStringLiteral("decode(mod(%1, %2)").arg(index).arg(N);
    for (std::size_t i = 0; i < N; ++i)
        s += QStringLiteral(", %1, '%2'").arg(i).arg(QString::fromUtf8(items[i]));
    return s + QLatin1Char(')');
}

void fill(fb::Database& db, int rows)
{
    exec(db, QStringLiteral("create table t (id integer not null, name vch_075)"));
    const QString name = decodeList(QStringLiteral(":i"), kSurnames) + QStringLiteral(" || ' ' || ")
                         + decodeList(QStringLiteral(":i / 17"), kFirstNames) + QStringLiteral(" || ', ' || ")
                         + decodeList(QStringLiteral(":i / 187"), kTowns) + QStringLiteral(" || ' ' || :i");
    exec(db, QStringLiteral("execute block as declare i integer = 0; begin "
                            "while (i < %1) do begin insert into t (id, name) values (:i, %2); i = i + 1; end end")
                 .arg(rows)
                 .arg(name));
}

void declareFunctions(fb::Database& db)
{
    QFile f(QStringLiteral(VERMO_UDF_SQL));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " VERMO_UDF_SQL);
    for (const QString& statement : db::splitScript(QString::fromUtf8(f.readAll()))) {
        if (statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0)
            exec(db, statement);
    }
}

// The UDR module's search key beside the legacy one, under a name of its own.
void declareUdrSearchKey(fb::Database& db)
{
    exec(db, QStringLiteral("create function UpperKvo2_udr (text varchar(255) character set win1250) "
                            "returns varchar(255) character set win1250 "
                            "external name 'vermo_udr!UpperKvo2' engine udr"));
}

// A copy of the engine root whose firebird.conf adds BugcheckAbort = 1.
QString rootWithoutCallGuard(const QString& root, const QString& target)
{
    QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = target + QLatin1Char('/') + QDir(root).relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).path());
        if (!QFile::copy(file, copy))
            throw std::runtime_error("cannot copy the engine root");
    }
    QFile conf(target + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::Append))
        throw std::runtime_error("cannot write firebird.conf");
    conf.write("BugcheckAbort = 1\n");
    return target;
}

void measure(fb::Database& db, int rows, int runs)
{
    struct Variant {
        const char* label;
        QString sql;
    };
    const Variant variants[] = {
        {"upper(name)", QStringLiteral("select count(*) from t where upper(name) starting 'ZIL'")},
        {"UpperKvo2 (UDF)", QStringLiteral("select count(*) from t where UpperKvo2(name) starting 'ZIL'")},
        {"UpperKvo2_udr (UDR)", QStringLiteral("select count(*) from t where UpperKvo2_udr(name) starting 'ZIL'")},
    };
    constexpr std::size_t n = std::size(variants);
    std::vector<qint64> counts(n);
    std::vector<std::vector<Timing>> times(n);
    // One run each to bring the pages into the cache.
    for (std::size_t v = 0; v < n; ++v)
        timeScalar(db, variants[v].sql, &counts[v]);

    // Interleaved, so that a slower moment of the machine hits every variant.
    for (int i = 0; i < runs; ++i) {
        for (std::size_t v = 0; v < n; ++v)
            times[v].push_back(timeScalar(db, variants[v].sql));
    }
    // Medians of the times, and of the ratios run by run.
    auto medianOf = [&](std::size_t v, double Timing::*part, std::size_t base) {
        std::vector<double> values;
        for (int i = 0; i < runs; ++i)
            values.push_back(times[v][i].*part / (base < n ? times[base][i].*part : 1.0));
        return median(values);
    };
    std::printf("  %-19s %7s  %-22s  %-22s\n", "", "rows", "clock: median, ratio", "processor: median, ratio");
    for (std::size_t v = 0; v < n; ++v) {
        std::printf("  %-19s %7lld  %7.3f s %6.2f x upper  %7.3f s %6.2f x upper\n", variants[v].label,
                    static_cast<long long>(counts[v]), medianOf(v, &Timing::wall, n), medianOf(v, &Timing::wall, 0),
                    medianOf(v, &Timing::cpu, n), medianOf(v, &Timing::cpu, 0));
    }
    std::printf("  UDF / UDR: clock %.2f, processor %.2f; aims: UDF / upper at most 1.30 with the call guard off, "
                "UDR / upper at most 2.50\n",
                medianOf(1, &Timing::wall, 2), medianOf(1, &Timing::cpu, 2));

    // NumInWords: the scan with the call, and less the same scan without it.
    const QString words = QStringLiteral("select count(*) from t where NumInWords(id * 1.37, 0, 'SVK') <> 'x'");
    const QString plain = QStringLiteral("select count(*) from t where id * 1.37 <> -1");
    std::vector<double> wordTimes, plainTimes;
    for (int i = 0; i < runs; ++i) {
        wordTimes.push_back(timeScalar(db, words).wall);
        plainTimes.push_back(timeScalar(db, plain).wall);
    }
    const double withCall = median(wordTimes), scan = median(plainTimes);
    std::printf("  NumInWords through SQL: %.0f calls/s (%.0f calls/s less the scan itself)\n", rows / withCall,
                withCall > scan ? rows / (withCall - scan) : 0.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    auto option = [&args](const QString& name, const QString& fallback) {
        const qsizetype i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    const int rows = option(QStringLiteral("--rows"), QStringLiteral("1000000")).toInt();
    const int runs = option(QStringLiteral("--runs"), QStringLiteral("7")).toInt();
    // Internal: the child run on the parent's database without the call guard.
    const QString existing = option(QStringLiteral("--database"), QString());
    const bool child = !existing.isEmpty();

    try {
        QTemporaryDir dir;
        const QString root = fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath());
        if (child)
            qputenv("FIREBIRD", QFile::encodeName(rootWithoutCallGuard(root, dir.filePath(QStringLiteral("root")))));
        fb::configureEmbeddedEngine(root);

        const QString path = child ? existing : dir.filePath(QStringLiteral("bench.fdb"));
        fb::Database db;
        db.databaseName = path;
        db.params = kLogin;
        if (!child) {
            db::createBaseDatabase(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
            db.open();
            declareFunctions(db);
            declareUdrSearchKey(db);
            QElapsedTimer timer;
            timer.start();
            fill(db, rows);
            std::printf("%d rows of Slovak names written in %.1f s\n", rows,
                        static_cast<double>(timer.elapsed()) / 1000);

            // The routine itself, in this process.
            timer.restart();
            std::size_t length = 0;
            const int calls = 2'000'000;
            for (int i = 0; i < calls; ++i)
                length += vermo::NumInWordSVK(static_cast<std::int64_t>(i) * 7919 % 20'000'000'000).size();
            std::printf("NumInWordSVK in process: %.0f calls/s (%zu bytes)\n",
                        calls / (static_cast<double>(timer.nsecsElapsed()) / 1e9), length);

            std::printf("Engine root as built (%s):\n", qPrintable(root));
            measure(db, rows, runs);
            db.close();

            QProcess again;
            again.setProcessChannelMode(QProcess::ForwardedChannels);
            again.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--database"), path, QStringLiteral("--rows"), QString::number(rows),
                         QStringLiteral("--runs"), QString::number(runs)});
            again.waitForFinished(-1);
            return again.exitCode();
        }
        db.open();
        std::printf("Engine root with BugcheckAbort = 1 (no signal guard around external calls):\n");
        measure(db, rows, runs);
        db.close();
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

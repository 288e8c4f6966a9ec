// The overview on a database with years of data (tools/demo-data --scale N):
//   - each figure's one aggregate query for a year, cold (first run) and the
//     median of --runs runs, with the rows the year holds beside it;
//   - the window opened (every chart drawn) and a year switched.
//
// Usage: overview_bench --db FILE [--runs N] [--year YYYY]
#include "tools/bench/bench_support.h"
#include "core/access_rights.h"
#include "modules/overview/figures.h"
#include "modules/overview/overview_window.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::median;

// Turns the timer's nanoseconds into milliseconds as a double, so 1,500,000 ns prints as 1.5.
double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Runs a single-statement query in the caller's transaction and reads the first column of the
// first row as a 64-bit integer; an empty result gives 0. Only the query is closed, so several
// calls share the caller's transaction and see one snapshot.
qint64 scalar(fb::Database& db, fb::Transaction& tr, const QString& sql)
{
    fb::Query q(db, tr);
    q.sql = QStringList{sql};
    q.execute();
    const qint64 v = q.eof() ? 0 : q.field(0).asInt64();
    q.close();
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    // Windows need a platform plugin; the offscreen one lets the bench run without a display,
    // while a platform already chosen in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    const QStringList args = app.arguments();
    const QString path = bench::option(args, QStringLiteral("--db"));
    const int runs = bench::option(args, QStringLiteral("--runs"), 5);
    // The default year is the calendar year before today's, so the figures cover a whole finished
    // year.
    const int year = bench::option(args, QStringLiteral("--year"), QDate::currentDate().year() - 1);
    if (path.isEmpty()) {
        std::fprintf(stderr, "usage: overview_bench --db FILE [--runs N] [--year YYYY]\n");
        return 2;
    }
    NastavPristupy(true);
    try {
        fb::Database db;
        bench::openEmbedded(db, path);
        fb::Transaction tr(db);
        // One read-only concurrency transaction with nowait serves every count and figure below,
        // so they all read the same snapshot and a lock conflict fails at once instead of waiting.
        tr.params = {QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("read")};
        tr.start();

        // The range is half-open: for year Y it keeps datum >= Y-01-01 and datum < (Y+1)-01-01, so
        // rows on the last day of Y count whatever their time, and no row of Y+1 does.
        const QString range = QStringLiteral(" where datum>='%1-01-01' and datum<'%2-01-01'").arg(year).arg(year + 1);
        // Each table's count within the year is printed beside its count over all years, in that
        // order.
        std::printf("year %d: complaints %lld of %lld, service %lld of %lld, journal %lld of %lld\n\n", year,
                    scalar(db, tr, QStringLiteral("select count(*) from reklamacie") + range),
                    scalar(db, tr, QStringLiteral("select count(*) from reklamacie")),
                    scalar(db, tr, QStringLiteral("select count(*) from servis") + range),
                    scalar(db, tr, QStringLiteral("select count(*) from servis")),
                    scalar(db, tr, QStringLiteral("select count(*) from dennik") + range),
                    scalar(db, tr, QStringLiteral("select count(*) from dennik")));

        // Each closure captures db, tr and year by reference, so every figure query runs in the
        // transaction opened above.
        const std::vector<std::pair<const char*, std::function<void()>>> figures = {
            {"received and settled per month", [&] { overview::QueryReceivedSettled(db, tr, year); }},
            {"state today of the year's cases", [&] { overview::QueryStatesToday(db, tr, year); }},
            {"average days to settlement", [&] { overview::QueryDaysToSettle(db, tr, year); }},
            {"journal per month", [&] { overview::QueryJournalMonths(db, tr, year); }},
            {"first year (the year list)", [&] { overview::QueryFirstYear(db, tr); }},
        };
        std::printf("| figure | first ms | median ms |\n|---|---|---|\n");
        for (const auto& [name, run] : figures) {
            std::vector<double> times;
            double first = 0;
            // There are runs + 1 executions: the first (i == 0) is kept apart as the cold figure
            // and the rest go to the median. With --runs 5 that is six executions, one first and
            // five in the median.
            for (int i = 0; i <= runs; ++i) {
                QElapsedTimer t;
                t.start();
                // The ternary picks the target of the time: first on the first pass, otherwise a
                // new element that emplace_back appends and returns by reference.
                run();
                (i == 0 ? first : times.emplace_back()) = ms(t);
            }
            std::printf("| %s | %.1f | %.1f |\n", name, first, median(times));
        }
        // The read transaction ends here, before the window timings start.
        tr.commit();

        std::vector<double> open, change;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            // The window is built inside the loop, so each run times construction and first
            // display afresh; it is destroyed at the end of the iteration, outside both timers.
            TfrmPrehlad w(db, true, true);
            w.show();
            // Pending events are processed before the timer is read, so the time includes the work
            // the window queued while showing.
            QApplication::processEvents();
            open.push_back(ms(t));
            t.restart();
            // The switch always goes to a year the window is not showing: year - 1 if it already
            // shows year, otherwise year.
            w.SetYear(year == w.Year() ? year - 1 : year);
            QApplication::processEvents();
            change.push_back(ms(t));
        }
        std::printf("| window opened, four charts drawn | | %.1f |\n", median(open));
        std::printf("| another year chosen | | %.1f |\n", median(change));
        db.close();
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

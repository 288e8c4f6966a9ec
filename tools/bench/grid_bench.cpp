// The record grid against the bare client layer, on an embedded database with
// a million serial numbers and the serial-number list's own SQL:
//   1. first screen: from opening the query to the first screen of rows painted
//      in the grid, against a loop that executes the same query and reads its
//      first 50 rows (aim: 1.5 at most);
//   2. mark all: opening the query and marking every row (which fetches the
//      whole result into the buffer), against a loop that fetches all rows
//      (aim: 2 at most);
//   3. memory held per buffered row.
// The list's SQL sorts the whole result before its first row, so both sides of
// (1) also run with the key order ("order by a.jedin"), where the server
// streams rows from the primary key and the grid's own cost shows.
//
// Usage: grid_bench [--rows N] [--runs N]     (default 1000000 rows, 3 runs)
// GRID_BENCH_PHASES=1 also prints the grid's open, event and paint times.

#include "tools/bench/bench_support.h"
#include "framework/grid/data_set.h"
#include "framework/grid/db_grid_kvo.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::median;

const QStringList kLogin = {QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=masterkey"),
                            QStringLiteral("lc_ctype=WIN1250")};
const QStringList kListTransaction = {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                      QStringLiteral("nowait"), QStringLiteral("read")};

// Filling a million rows with forced writes waits on the disk for every page;
// the bench database writes asynchronously (services manager, embedded).
void setAsyncWrites(const QString& path)
{
    ISC_STATUS_ARRAY status;
    isc_svc_handle service = 0;
    QByteArray spb;
    spb.append(char(isc_spb_version)).append(char(isc_spb_current_version));
    for (const auto& [item, value] : {std::pair{isc_spb_user_name, QByteArray("SYSDBA")},
                                      std::pair{isc_spb_password, QByteArray("masterkey")}})
        spb.append(char(item)).append(char(value.size())).append(value);
    char manager[] = "service_mgr";
    isc_service_attach(status, 0, manager, &service, static_cast<unsigned short>(spb.size()), spb.constData());
    fb::check(status);
    const QByteArray file = QFile::encodeName(path);
    QByteArray request;
    request.append(char(isc_action_svc_properties)).append(char(isc_spb_dbname));
    request.append(char(file.size() & 0xFF)).append(char(file.size() >> 8)).append(file);
    request.append(char(isc_spb_prp_write_mode)).append(char(isc_spb_prp_wm_async));
    isc_service_start(status, &service, nullptr, static_cast<unsigned short>(request.size()), request.data());
    fb::check(status);
    // Waits for the service to finish.
    char items[] = {isc_info_svc_line};
    char buffer[1024];
    for (;;) {
        isc_service_query(status, &service, nullptr, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        fb::check(status);
        if (buffer[0] != isc_info_svc_line || isc_vax_integer(buffer + 1, 2) == 0)
            break;
    }
    isc_service_detach(status, &service);
}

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

// The tables of the serial-number list, shaped as the schema has them, and rows
// spread over 500 suppliers, 97 product types and about fourteen years.
void fill(fb::Database& db, int rows)
{
    exec(db, QStringLiteral("create table adresar (jedin integer not null, nazov_uplny varchar(75), "
                            "constraint pk_adresar primary key (jedin))"));
    exec(db, QStringLiteral("create table vyrobne_cisla (jedin integer not null, datum date, adresar integer, "
                            "typ varchar(75), cislo varchar(75), doklad_cislo varchar(25), typ_x varchar(75), "
                            "constraint pk_vyrobne_cisla primary key (jedin), "
                            "constraint fk_vyrobne_cisla_adresar foreign key (adresar) references adresar (jedin) "
                            "on update cascade)"));
    exec(db, QStringLiteral("execute block as declare i integer = 1; begin while (i <= 500) do begin "
                            "insert into adresar (jedin, nazov_uplny) values (:i, 'Dodávateľ č. ' || :i || ', s.r.o.'); "
                            "i = i + 1; end end"));
    exec(db, QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                            "insert into vyrobne_cisla (jedin, datum, adresar, typ, cislo, doklad_cislo) values (:i, "
                            "dateadd(mod(:i * 7919, 5000) day to date '2010-01-01'), mod(:i, 500) + 1, "
                            "'Výrobok typ ' || mod(:i, 97), 'SN-' || (:i * 37 + 100000), 'DL-' || (:i / 40)); "
                            "i = i + 1; end end")
                 .arg(rows));
    exec(db, QStringLiteral("create index idx_vyrobne_cisla_datum on vyrobne_cisla (datum)"));
    exec(db, QStringLiteral("create index idx_vyrobne_cisla_typ on vyrobne_cisla (typ)"));
    exec(db, QStringLiteral("create index idx_vyrobne_cisla_cislo on vyrobne_cisla (cislo)"));
}

// The list's query as its window builds it: select list, joins, "order by" and
// the grid's sort list (active column DATUM, descending as VYR_CISLA_DESC asks).
QStringList listSql(const QString& orderBy)
{
    return {QStringLiteral("select a.jedin,a.datum,a.typ,a.cislo,b.nazov_uplny as adresar"),
            QStringLiteral("from vyrobne_cisla a left join adresar b on b.jedin=a.adresar"), QStringLiteral("order by"),
            orderBy};
}

double seconds(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// Reads a row the way a screen shows it: numbers and texts.
void readRow(fb::Query& q)
{
    volatile qint64 sink = q.field(0).asInt();
    sink = sink + q.field(1).asDate().toJulianDay();
    for (int i = 2; i < 5; ++i)
        sink = sink + q.field(i).asString().size();
}

double bareFirstRows(fb::Database& db, const QStringList& sql, int rows)
{
    fb::Transaction tr(db);
    tr.params = kListTransaction;
    tr.start();
    fb::Query q(db, tr);
    q.sql = sql;
    QElapsedTimer t;
    t.start();
    q.execute();
    for (int n = 0; n < rows && !q.eof(); ++n) {
        readRow(q);
        q.next();
    }
    const double s = seconds(t);
    q.close();
    tr.commit();
    return s;
}

double bareAllRows(fb::Database& db, const QStringList& sql, int* count)
{
    fb::Transaction tr(db);
    tr.params = kListTransaction;
    tr.start();
    fb::Query q(db, tr);
    q.sql = sql;
    QElapsedTimer t;
    t.start();
    q.execute();
    int n = 0;
    volatile qint64 sink = 0;
    while (!q.eof()) {
        sink = sink + q.field(0).asInt();
        ++n;
        q.next();
    }
    const double s = seconds(t);
    *count = n;
    q.close();
    tr.commit();
    return s;
}

// A list window's grid: the serial-number columns, shown, bound to its data set.
struct ListGrid {
    explicit ListGrid(fb::Database& db)
        : tr(db)
        , ds(db, tr)
    {
        tr.params = kListTransaction;
        tr.start();
        grid.resize(900, 700);
        grid.setObjectName(QStringLiteral("gr1"));
        grid.AddColumn(QStringLiteral("DATUM"), QStringLiteral("Dátum"), 90, QStringLiteral("a.datum"));
        grid.AddColumn(QStringLiteral("TYP"), QStringLiteral("Typ výrobku"), 200, QStringLiteral("a.typ"));
        grid.AddColumn(QStringLiteral("CISLO"), QStringLiteral("Výrobné číslo"), 160, QStringLiteral("a.cislo"));
        grid.AddColumn(QStringLiteral("ADRESAR"), QStringLiteral("Dodávateľ"), 250, QStringLiteral("b.nazov_uplny"));
        grid.SetActiveTitleIndex(1);
        grid.setDataSet(&ds);
        grid.show();
        QApplication::processEvents();
    }
    ~ListGrid()
    {
        grid.setDataSet(nullptr);
        ds.close();
    }

    // Opens the query and paints the first screen; seconds taken.
    double firstScreen(const QStringList& sql)
    {
        ds.sql() = sql;
        QElapsedTimer t;
        t.start();
        ds.open();
        const double opened = seconds(t);
        QApplication::processEvents();
        const double laidOut = seconds(t);
        grid.grab();
        if (qEnvironmentVariableIsSet("GRID_BENCH_PHASES"))
            std::printf("  open %.4f, events %.4f, paint %.4f\n", opened, laidOut - opened, seconds(t) - laidOut);
        return seconds(t);
    }

    fb::Transaction tr;
    framework::DataSet ds;
    TDbGridKvo grid;
};

long rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    const QStringList args = app.arguments();
    auto option = [&args](const QString& name, int fallback) {
        const qsizetype i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
    };
    const int rows = option(QStringLiteral("--rows"), 1000000);
    const int runs = qMax(1, option(QStringLiteral("--runs"), 3));

    try {
        fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid_bench.fdb"));
        fb::Database::createDatabase(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        setAsyncWrites(path);
        fb::Database db;
        db.databaseName = path;
        db.params = kLogin;
        db.open();
        QElapsedTimer timer;
        timer.start();
        fill(db, rows);
        std::printf("%d serial numbers written in %.1f s\n", rows, seconds(timer));

        const QStringList listQuery =
            listSql(QStringLiteral("a.datum DESC,a.typ DESC,a.cislo DESC,b.nazov_uplny DESC"));
        const QStringList keyQuery = listSql(QStringLiteral("a.jedin"));
        bareFirstRows(db, listQuery, 50);  // warms the page cache
        bareFirstRows(db, keyQuery, 50);

        // 1. First screen.
        for (const auto& [name, sql] : {std::pair{"list order (a.datum DESC,...)", listQuery},
                                        std::pair{"key order (a.jedin)", keyQuery}}) {
            std::vector<double> bare, grid;
            int fetched = 0;
            for (int r = 0; r < runs; ++r) {
                bare.push_back(bareFirstRows(db, sql, 50));
                ListGrid list(db);
                grid.push_back(list.firstScreen(sql));
                fetched = list.ds.fetchedCount();
            }
            std::printf("first screen, %s: grid %.4f s (%d rows fetched), bare 50 rows %.4f s, ratio %.2f\n", name,
                        median(grid), fetched, median(bare), median(grid) / median(bare));
        }

        // 2. Mark all, and 3. memory per row.
        std::vector<double> bare, grid;
        double bytesPerRow = 0;
        double rssPerRow = 0;
        int counted = 0;
        for (int r = 0; r < runs; ++r) {
            bare.push_back(bareAllRows(db, listQuery, &counted));
            ListGrid list(db);
            list.ds.sql() = listQuery;
            const long before = rssKb();
            QElapsedTimer t;
            t.start();
            list.ds.open();
            list.grid.CheckVisible();
            grid.push_back(seconds(t));
            if (list.grid.GetCheckedCount() != counted || list.ds.fetchedCount() != counted)
                std::printf("  mismatch: %d marked, %d buffered, %d rows\n", list.grid.GetCheckedCount(),
                            list.ds.fetchedCount(), counted);
            bytesPerRow = double(list.ds.bufferBytes()) / list.ds.fetchedCount();
            rssPerRow = double(rssKb() - before) * 1024 / list.ds.fetchedCount();
        }
        std::printf("mark all %d rows: grid %.3f s, bare fetch of all rows %.3f s, ratio %.2f\n", counted, median(grid),
                    median(bare), median(grid) / median(bare));
        std::printf("memory: %.1f bytes per buffered row; process grew by %.1f bytes per row (buffer, marks, view)\n",
                    bytesPerRow, rssPerRow);
        db.close();
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

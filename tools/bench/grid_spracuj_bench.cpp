// GridSpracuj, the copy of the keys to print into temp_spracuj, against a bare
// loop that inserts the same keys through one prepared statement and commits
// once, on an embedded database (aim: 1.3 at most).
//
// GridSpracuj is timed three ways: the whole result of a list whose rows are
// already buffered (warm), of a list just opened, so the walk fetches the rows
// from the server (cold), and with every row marked. The bare loop is also run
// with GridSpracuj's commit-retaining after the 1st, 501st, 1001st... insert,
// which shows what the commits themselves cost.
//
// The database writes asynchronously, as the other benches' do: with forced
// writes every commit waits for the disk, and the two hundred commits the
// algorithm asks for then outweigh everything else (--forced-writes shows it).
//
// Usage: grid_spracuj_bench [--rows N] [--runs N] [--forced-writes]
//   (default 100000 rows, 5 runs)

#include "tools/bench/bench_support.h"
#include "db/base_schema.h"
#include "framework/grid/data_set.h"
#include "framework/grid/db_grid_kvo.h"
#include "framework/forms/marked_rows.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using bench::median;

const QStringList kLogin = {QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=masterkey"),
                            QStringLiteral("lc_ctype=WIN1250")};
const QStringList kWrite = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
const QString kList = QStringLiteral("8CD1466E-0DB0-4F7D");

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

// Forced writes off: a short attachment whose parameters say so changes the
// database for good.
void setAsyncWrites(const QString& path)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    for (const auto& [item, value] : {std::pair{isc_dpb_user_name, QByteArray("SYSDBA")},
                                      std::pair{isc_dpb_password, QByteArray("masterkey")}})
        dpb.append(char(item)).append(char(value.size())).append(value);
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(0));
    const QByteArray file = QFile::encodeName(path);
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    isc_attach_database(status, 0, file.constData(), &handle, static_cast<short>(dpb.size()), dpb.constData());
    fb::check(status);
    isc_detach_database(status, &handle);
    fb::check(status);
}

// Wall time and the process's CPU time (the embedded engine runs in the
// process), in milliseconds; on a busy machine the CPU time is the steadier.
struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;
};

double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void timed(Times& times, const std::function<void()>& work)
{
    QElapsedTimer t;
    const double cpu = cpuNow();
    t.start();
    work();
    times.wall.push_back(double(t.nsecsElapsed()) / 1e6);
    times.cpu.push_back(cpuNow() - cpu);
}

// The bare loop; commitEvery > 0 adds GridSpracuj's commit-retaining pattern.
void bareLoop(fb::Database& db, const std::vector<qint64>& keys, int commitEvery)
{
    fb::Transaction tr(db);
    tr.params = kWrite;
    tr.start();
    fb::Query q(db, tr);
    q.sql = QStringList{QStringLiteral("insert into temp_spracuj (jedin,cislo,zaradenie,connection_id)"),
                        QStringLiteral("values (gen_id(temp_spracuj_id,1),:CISLO,:ZARADENIE,current_connection)")};
    q.setParam(QStringLiteral("ZARADENIE"), kList);
    q.prepare();
    const QString cislo = QStringLiteral("CISLO");
    int counter = 0;
    for (qint64 key : keys) {
        q.setParam(cislo, key);
        q.execute();
        if (commitEvery > 0 && counter % commitEvery == 0)
            tr.commitRetaining();
        ++counter;
    }
    tr.commit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
    bench::StderrMessages presenter;
    setMessagePresenter(&presenter);

    int rows = 100000;
    int runs = 5;
    bool async = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows") && i + 1 < args.size())
            rows = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--forced-writes"))
            async = false;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    db::createBaseDatabase(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    fb::Database db;
    db.databaseName = path;
    if (async)
        setAsyncWrites(path);
    db.params = kLogin;
    db.open();
    exec(db, QStringLiteral("create generator temp_spracuj_id"));
    exec(db, QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                            "insert into objednavky (jedin, typ, stav) values (:i, 'typ', 9); i = i + 1; end end")
                 .arg(rows));

    fb::Transaction listTr(db);
    listTr.params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                     QStringLiteral("read")};
    listTr.start();
    framework::DataSet ds(db, listTr);
    ds.sql() = QStringList{QStringLiteral("select a.jedin,a.typ from objednavky a order by a.jedin")};
    TDbGridKvo grid;
    grid.AddColumn(QStringLiteral("JEDIN"), QStringLiteral("Číslo"), 60, QStringLiteral("a.jedin"));
    grid.setDataSet(&ds);
    grid.resize(600, 400);

    std::vector<qint64> keys;
    keys.reserve(std::size_t(rows));
    ds.open();
    grid.WalkDataSet([&] { keys.push_back(grid.GetKeyDataInteger()); });

    // Each run starts on a new temp_spracuj, as the upgrades make it: deleted
    // rows would leave garbage for whichever run reads the table first.
    bool exists = false;
    auto empty = [&] {
        if (exists)
            exec(db, QStringLiteral("drop table temp_spracuj"));
        exec(db, QStringLiteral("create table temp_spracuj (jedin d_integer not null, cislo d_integer, "
                                "zaradenie vch_025, connection_id d_integer, constraint pk_temp_spracuj primary key (jedin))"));
        exec(db, QStringLiteral("create index idx_temp_spracuj_cislo on temp_spracuj(cislo)"));
        exec(db, QStringLiteral("create index idx_temp_spracuj_zaradenie on temp_spracuj(zaradenie)"));
        exec(db, QStringLiteral("create index idx_temp_spracuj_conn_id on temp_spracuj(connection_id)"));
        exists = true;
    };
    auto check = [&](const char* what) {
        fb::Transaction tr(db);
        tr.start();
        fb::Query q(db, tr);
        q.sql << QStringLiteral("select count(*) from temp_spracuj");
        q.execute();
        const int n = q.field(0).asInt();
        q.close();
        tr.commit();
        if (n != rows)
            std::fprintf(stderr, "%s: %d rows instead of %d\n", what, n, rows);
    };

    Times bare, bareCommits, warm, cold, marked;
    for (int run = 0; run < runs; ++run) {
        empty();
        timed(bare, [&] { bareLoop(db, keys, 0); });
        check("bare");
        empty();
        timed(bareCommits, [&] { bareLoop(db, keys, 500); });
        check("bare with commits");

        empty();
        ds.fetchAll();
        timed(warm, [&] { GridSpracuj(&grid, kList, true); });
        check("warm");

        empty();
        ds.open();  // only the first chunk is buffered
        timed(cold, [&] { GridSpracuj(&grid, kList, true); });
        check("cold");

        empty();
        grid.CheckVisible();
        timed(marked, [&] { GridSpracuj(&grid, kList, false); });
        grid.UnCheckAll();
        check("marked");
    }

    const double baseWall = median(bare.wall);
    const double baseCpu = median(bare.cpu);
    std::printf("GridSpracuj of %d rows, median of %d runs, forced writes %s\n", rows, runs, async ? "off" : "on");
    std::printf("  %-36s %10s %7s %10s %7s\n", "", "wall ms", "ratio", "cpu ms", "ratio");
    auto line = [&](const char* what, const Times& t) {
        std::printf("  %-36s %10.1f %6.2fx %10.1f %6.2fx\n", what, median(t.wall), median(t.wall) / baseWall,
                    median(t.cpu), median(t.cpu) / baseCpu);
    };
    line("bare prepared-insert loop", bare);
    line("bare loop + commit retaining /500", bareCommits);
    line("GridSpracuj, rows buffered", warm);
    line("GridSpracuj, list just opened", cold);
    line("GridSpracuj, every row marked", marked);
    setMessagePresenter(nullptr);
    return 0;
}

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

#include "db/base_schema.h"
#include "framework/data_set.h"
#include "framework/db_grid_kvo.h"
#include "framework/my_units.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "shell/kvo_unit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QStringList kLogin = {QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=masterkey"),
                            QStringLiteral("lc_ctype=WIN1250")};
const QStringList kWrite = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
const QString kList = QStringLiteral("8CD1466E-0DB0-4F7D");

class PrintingPresenter : public MessagePresenter {
public:
    int show(const MessageRequest& request) override
    {
        std::fprintf(stderr, "%s\n", request.text.toUtf8().constData());
        return request.defaultResult;
    }
};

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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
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
    PrintingPresenter presenter;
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
    // temp_spracuj as the upgrades make it.
    exec(db, QStringLiteral("create generator temp_spracuj_id"));
    exec(db, QStringLiteral("create table temp_spracuj (jedin d_integer not null, cislo d_integer, zaradenie vch_025, "
                            "connection_id d_integer, constraint pk_temp_spracuj primary key (jedin))"));
    exec(db, QStringLiteral("create index idx_temp_spracuj_cislo on temp_spracuj(cislo)"));
    exec(db, QStringLiteral("create index idx_temp_spracuj_zaradenie on temp_spracuj(zaradenie)"));
    exec(db, QStringLiteral("create index idx_temp_spracuj_conn_id on temp_spracuj(connection_id)"));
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

    auto empty = [&] { exec(db, QStringLiteral("delete from temp_spracuj")); };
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

    std::vector<double> bare, bareCommits, warm, cold, marked;
    for (int run = 0; run < runs; ++run) {
        empty();
        bare.push_back(timed([&] { bareLoop(db, keys, 0); }));
        check("bare");
        empty();
        bareCommits.push_back(timed([&] { bareLoop(db, keys, 500); }));
        check("bare with commits");

        empty();
        ds.fetchAll();
        warm.push_back(timed([&] { GridSpracuj(&grid, kList, true); }));
        check("warm");

        empty();
        ds.open();  // only the first chunk is buffered
        cold.push_back(timed([&] { GridSpracuj(&grid, kList, true); }));
        check("cold");

        empty();
        grid.CheckVisible();
        marked.push_back(timed([&] { GridSpracuj(&grid, kList, false); }));
        grid.UnCheckAll();
        check("marked");
    }

    const double base = median(bare);
    std::printf("GridSpracuj of %d rows, median of %d runs, forced writes %s\n", rows, runs, async ? "off" : "on");
    std::printf("  %-36s %9.1f ms\n", "bare prepared-insert loop", base);
    std::printf("  %-36s %9.1f ms  %.2fx\n", "bare loop + commit retaining /500", median(bareCommits),
                median(bareCommits) / base);
    std::printf("  %-36s %9.1f ms  %.2fx\n", "GridSpracuj, rows buffered", median(warm), median(warm) / base);
    std::printf("  %-36s %9.1f ms  %.2fx\n", "GridSpracuj, list just opened", median(cold), median(cold) / base);
    std::printf("  %-36s %9.1f ms  %.2fx\n", "GridSpracuj, every row marked", median(marked), median(marked) / base);
    setMessagePresenter(nullptr);
    return 0;
}

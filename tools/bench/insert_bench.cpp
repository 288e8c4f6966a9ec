// The cost of adding rows to the big tables, indexes and triggers included:
//   - bulk: N rows (default 20,000) inserted in one transaction, then rolled
//     back, so the database is left as it was;
//   - clerk: a few hundred rows (default 300) each saved on its own, a key
//     from the table's generator, the insert, a commit, as an entry form does;
//     then deleted again.
// Each row is a copy of the table's newest row (every stored column but the
// key), so triggers see real references; the mail book's number is moved past
// the year's highest, which is unique with the year.
// Medians of --runs runs (default 3), in µs per row, elapsed and the CPU the
// process used (the embedded engine's work, without waiting for the disk or
// for other programs on a shared machine).
//
// Usage: insert_bench --db FILE [--rows N] [--saves N] [--runs N] [--only TABLE]
#include "tools/bench/bench_support.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using bench::median;

struct Table {
    QString name;    // as the program names the table
    QString caption; // as the bench's table shows it
};

// The table's stored columns but the key, in their order.
QStringList storedColumns(fb::Database& db, const QString& table)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Query q(db, tr);
    q.sql = QStringList{QStringLiteral("select trim(rf.rdb$field_name) from rdb$relation_fields rf"),
                        QStringLiteral("join rdb$fields f on f.rdb$field_name=rf.rdb$field_source"),
                        QStringLiteral("where rf.rdb$relation_name=upper(:T) and f.rdb$computed_blr is null"),
                        QStringLiteral("and rf.rdb$field_name<>'JEDIN' order by rf.rdb$field_position")};
    q.setParam(QStringLiteral("T"), table);
    QStringList columns;
    for (q.execute(); !q.eof(); q.next())
        columns << q.field(0).asString();
    q.close();
    tr.commit();
    return columns;
}

// Adds rows like the newest one, each with a key from the generator.
class Inserter {
public:
    Inserter(fb::Database& db, fb::Transaction& tr, const QString& table)
        : m_key(db, tr), m_insert(db, tr), m_table(table)
    {
        const QStringList columns = storedColumns(db, table);
        fb::Query newest(db, tr);
        newest.sql = QStringList{QStringLiteral("select first 1 ") + columns.join(QLatin1Char(',')),
                                 QStringLiteral("from ") + table + QStringLiteral(" order by jedin desc")};
        newest.execute();
        if (newest.eof())
            throw std::runtime_error(qPrintable(table + QStringLiteral(" has no rows to copy")));
        m_key.sql = QStringList{QStringLiteral("select gen_id(") + table + QStringLiteral("_id,1) from rdb$database")};
        QStringList params;
        for (const QString& c : columns)
            params << QLatin1Char(':') + c;
        m_insert.sql = QStringList{QStringLiteral("insert into ") + table + QStringLiteral(" (jedin,")
                                       + columns.join(QLatin1Char(',')) + QLatin1Char(')'),
                                   QStringLiteral("values (:JEDIN,") + params.join(QLatin1Char(',')) + QLatin1Char(')')};
        for (const QString& c : columns)
            m_insert.setParam(c, newest.field(c).asVariant());
        if (table == QStringLiteral("posta")) {
            // (rok,cislo) is unique: numbers after the year's highest.
            fb::Query top(db, tr);
            top.sql = QStringList{QStringLiteral("select max(cislo) from posta where rok=:ROK")};
            top.setParam(QStringLiteral("ROK"), newest.field(QStringLiteral("ROK")).asVariant());
            top.execute();
            m_nextNumber = top.field(0).asInt64() + 1;
            top.close();
        }
        newest.close();
    }

    qint64 add()
    {
        m_key.execute();
        const qint64 key = m_key.field(0).asInt64();
        m_key.close();
        m_insert.setParam(QStringLiteral("JEDIN"), key);
        if (m_nextNumber > 0)
            m_insert.setParam(QStringLiteral("CISLO"), m_nextNumber++);
        m_insert.execute();
        return key;
    }

private:
    fb::Query m_key;
    fb::Query m_insert;
    QString m_table;
    qint64 m_nextNumber = 0;
};

// The process's CPU time in µs: the embedded engine works in this process,
// so it is the engine's work without the waits for the disk and for the
// other programs on the machine.
double cpuMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Elapsed and CPU µs per row of a timed stretch.
struct Cost {
    double elapsed = 0;
    double cpu = 0;
};

class Stopwatch {
public:
    Stopwatch() : m_cpu(cpuMicroseconds()) { m_elapsed.start(); }
    Cost perRow(int rows) const
    {
        return {static_cast<double>(m_elapsed.nsecsElapsed()) / 1e3 / rows, (cpuMicroseconds() - m_cpu) / rows};
    }

private:
    QElapsedTimer m_elapsed;
    double m_cpu;
};

Cost bulk(fb::Database& db, const QString& table, int rows)
{
    fb::Transaction tr(db);
    tr.start();
    Inserter add(db, tr, table);
    const Stopwatch t;
    for (int i = 0; i < rows; ++i)
        add.add();
    const Cost perRow = t.perRow(rows);
    tr.rollback();
    return perRow;
}

Cost clerk(fb::Database& db, const QString& table, int saves)
{
    fb::Transaction tr(db);
    tr.start();
    Inserter add(db, tr, table);
    tr.commit();
    std::vector<qint64> keys;
    const Stopwatch t;
    for (int i = 0; i < saves; ++i) {
        tr.start();
        keys.push_back(add.add());
        tr.commit();
    }
    const Cost perRow = t.perRow(saves);
    // Gone again, so the next run starts from the same table.
    tr.start();
    fb::Query close(db, tr);
    // An open order cannot be deleted: it is closed first.
    close.sql = QStringList{QStringLiteral("update objednavky set stav=2 where jedin=:JEDIN and stav in (0,1)")};
    fb::Query del(db, tr);
    del.sql = QStringList{QStringLiteral("delete from ") + table + QStringLiteral(" where jedin=:JEDIN")};
    for (qint64 key : keys) {
        if (table == QStringLiteral("objednavky")) {
            close.setParam(QStringLiteral("JEDIN"), key);
            close.execute();
        }
        del.setParam(QStringLiteral("JEDIN"), key);
        del.execute();
    }
    tr.commit();
    return perRow;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString path = bench::option(args, QStringLiteral("--db"));
    const int rows = bench::option(args, QStringLiteral("--rows"), 20000);
    const int saves = bench::option(args, QStringLiteral("--saves"), 300);
    const int runs = bench::option(args, QStringLiteral("--runs"), 3);
    const QString only = bench::option(args, QStringLiteral("--only"));
    if (path.isEmpty()) {
        std::fprintf(stderr, "usage: insert_bench --db FILE [--rows N] [--saves N] [--runs N] [--only TABLE]\n");
        return 2;
    }
    const std::vector<Table> tables = {
        {QStringLiteral("objednavky"), QStringLiteral("orders")},
        {QStringLiteral("reklamacie"), QStringLiteral("complaints")},
        {QStringLiteral("servis"), QStringLiteral("service")},
        {QStringLiteral("adresar"), QStringLiteral("address book")},
        {QStringLiteral("posta"), QStringLiteral("mail book")},
        {QStringLiteral("vyrobne_cisla"), QStringLiteral("serial numbers")},
        {QStringLiteral("dennik"), QStringLiteral("journal")},
        {QStringLiteral("vykony"), QStringLiteral("work")},
    };
    try {
        fb::Database db;
        bench::openEmbedded(db, path);
        std::printf("| table | bulk µs/row (%d rows, rolled back) | its CPU µs/row | clerk µs/row (%d saves, each "
                    "committed) | its CPU µs/row |\n|---|---|---|---|---|\n",
                    rows, saves);
        for (const Table& table : tables) {
            if (!only.isEmpty() && table.name != only && !table.caption.contains(only))
                continue;
            std::vector<double> bulkRuns, bulkCpu, clerkRuns, clerkCpu;
            for (int r = 0; r < runs; ++r) {
                const Cost b = bulk(db, table.name, rows);
                bulkRuns.push_back(b.elapsed);
                bulkCpu.push_back(b.cpu);
                const Cost c = clerk(db, table.name, saves);
                clerkRuns.push_back(c.elapsed);
                clerkCpu.push_back(c.cpu);
            }
            std::printf("| %s (%s) | %.1f | %.1f | %.1f | %.1f |\n", qPrintable(table.caption), qPrintable(table.name),
                        median(bulkRuns), median(bulkCpu), median(clerkRuns), median(clerkCpu));
            std::fflush(stdout);
        }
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

// How long a user who prints a whole long list waits for the preview: an
// embedded database with N orders (default 100 000), the orders print query
// read to the end, the report prepared from the default template Vovezaduva.frf
// (both passes: every page laid out and counted), and the first page painted,
// which is what the preview shows first. Several runs; prints each and the median.
//
// Usage: report_bench [--rows N] [--runs N] [--png FILE] [--pdf FILE] [--pdf-pages N] [--prepare-only N]
//                     [--screenshot FILE]
//   --png writes the first page at 110 dpi; --pdf the first N pages (default 3);
//   --screenshot the preview window as the user first sees it;
//   --export FOLDER times saving the first run's report in every format there;
//   --prepare-only reads the rows once and times N preparations alone (for profiling).

#include "db/base_schema.h"
#include "framework/report/report_defaults.h"
#include "framework/report/report_engine.h"
#include "framework/report/report_functions.h"
#include "framework/report/report_preview.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The connection's character set is WIN1250, which the Slovak text inserted in fill and read back
// by the report passes through.
const QStringList kLogin = {QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=masterkey"),
                            QStringLiteral("lc_ctype=WIN1250")};

// Runs one statement in its own transaction and commits it. Parameter checking is off because the
// execute blocks in fill use :i as a local variable, which must reach the server unchanged rather
// than be taken as a client parameter.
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

// Writes 1000 address rows and then rows orders, each in a single execute block, so generating the
// data costs one round trip per table.
void fill(fb::Database& db, int rows)
{
    exec(db, QStringLiteral(
                 "execute block as declare i integer = 0; begin "
                 "while (i < 1000) do begin "
                 "insert into adresar (jedin, meno, nazov_uplny, mesto, ulica) values (gen_id(adresar_id, 1), "
                 "'Zákazník ' || :i, 'Firma Šťastný a syn č. ' || :i || ', s.r.o.', 'Žilina', 'Hlavná ' || :i); "
                 "i = i + 1; end end"));
    // The columns cycle with i: adresar runs 1 to 1000, stav 0 to 8, typ through three words,
    // every fifth popis is long enough to wrap, and computer_name runs PC-0 to PC-6. For i = 10:
    // adresar 11, stav 1, typ 'Poznámka', the long popis, PC-3.
    exec(db, QStringLiteral(
                 "execute block as declare i integer = 0; begin "
                 "while (i < %1) do begin "
                 "insert into objednavky (jedin, adresar, stav, typ, popis, computer_name) values ("
                 "gen_id(objednavky_id, 1), 1 + mod(:i, 1000), mod(:i, 9), "
                 "iif(mod(:i, 3) = 0, 'Objednávka', iif(mod(:i, 3) = 1, 'Poznámka', 'Oprava')), "
                 "iif(mod(:i, 5) = 0, 'Dlhší popis objednávky, ktorý sa do stĺpca nezmestí na jeden riadok a "
                 "zalomí sa: tovar č. ' || :i || ', doručiť do konca mesiaca, zákazník zavolá vopred.', "
                 "'Tovar č. ' || :i), 'PC-' || mod(:i, 7)); "
                 "i = i + 1; end end")
                 .arg(rows));
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // The embedded engine is pointed at its build-time root before any database is created or
    // opened.
    fb::configureEmbeddedEngine(QStringLiteral(VOVEZADUVA_FIREBIRD_ROOT));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    QApplication app(argc, argv);

    int rows = 100000;
    int runs = 3;
    int pdfPages = 3;
    int prepareOnly = 0;
    QString png, pdf, screenshot, exportFolder;
    const QStringList args = app.arguments();
    // Options are read in flag-value pairs; the i + 1 bound means a flag in last place with no
    // value after it is ignored, and unknown arguments are skipped one at a time.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--png"))
            png = args[++i];
        else if (args[i] == QLatin1String("--pdf"))
            pdf = args[++i];
        else if (args[i] == QLatin1String("--pdf-pages"))
            pdfPages = args[++i].toInt();
        else if (args[i] == QLatin1String("--export"))
            exportFolder = args[++i];
        else if (args[i] == QLatin1String("--screenshot"))
            screenshot = args[++i];
        else if (args[i] == QLatin1String("--prepare-only"))
            prepareOnly = args[++i].toInt();
    }

    // The database lives in a temporary directory that is removed when dir goes out of scope at
    // the end of main, so every bench starts from an empty base schema.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    db::createBaseDatabase(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    fb::Database db;
    db.databaseName = path;
    db.params = kLogin;
    db.open();
    QElapsedTimer t;
    t.start();
    fill(db, rows);
    std::printf("filled %d orders in %.0f ms\n", rows, ms(t));

    report::KvoFunctionsRegistration functions;
    // Orders joined to the customer's full name and to the state's text from ponuky; the left
    // joins keep orders that match neither, so every order reaches the report.
    const QStringList printQuery{QStringLiteral("select a.jedin,a.datum,a.typ,b.nazov_uplny as adresar,"),
                                 QStringLiteral("c.text as stav,a.stav as stav_hodnota,a.popis,a.computer_name"),
                                 QStringLiteral("from objednavky a"), QStringLiteral("left join adresar b on b.jedin=a.adresar"),
                                 QStringLiteral("left join ponuky c on c.cislo=a.stav and c.zaradenie='stav'"),
                                 QStringLiteral("order by a.jedin,a.datum")};
    // Profiling mode: the query is opened once and set as the master, then only the preparation is
    // timed, N times over the same data, in elapsed and processor time; the main runs are skipped.
    if (prepareOnly > 0) {
        fb::Transaction tr(db);
        tr.start();
        fb::Query q(db, tr);
        q.sql = printQuery;
        q.execute();
        report::Report r;
        r.templateText = report::defaultReportText(QStringLiteral("Vovezaduva.frf"));
        r.setMaster(report::ReportData::fromQuery(q));
        for (int i = 0; i < prepareOnly; ++i) {
            t.restart();
            const std::clock_t cpu = std::clock();
            const auto prepared = r.prepare();
            std::printf("prepare: %.0f ms (%.0f ms processor), %d pages\n", ms(t),
                        1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC, prepared ? prepared->pageCount() : -1);
        }
        return 0;
    }
    std::vector<double> totals;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer total;
        total.start();

        t.restart();
        fb::Transaction tr(db);
        // Each run opens its own transaction; the data is built from the whole result before the
        // query is closed and the transaction committed, so the query time covers reading every
        // row.
        tr.params = {QStringLiteral("concurrency"), QStringLiteral("nowait")};
        tr.start();
        fb::Query q(db, tr);
        q.sql = printQuery;
        q.execute();
        auto data = std::make_shared<const report::ReportData>(report::ReportData::fromQuery(q));
        q.close();
        tr.commit();
        const double fetch = ms(t);

        t.restart();
        report::Report r;
        r.title = QStringLiteral("Tlač objednávok");
        r.templateText = report::defaultReportText(QStringLiteral("Vovezaduva.frf"));
        r.setMaster(data);
        QString error;
        // A failed preparation ends the whole bench with its message and exit code 1.
        const auto prepared = r.prepare(&error);
        if (!prepared) {
            std::fprintf(stderr, "prepare failed: %s\n", qPrintable(error));
            return 1;
        }
        const double prepare = ms(t);

        t.restart();
        // The first page is rendered at 96 dpi, which is what the preview shows first.
        const QImage first = report::pageImage(*prepared, 0, 96);
        const double paint = ms(t);
        // The total is read after the first page, so it covers the query, the preparation and the
        // painting, but not the exports, screenshot or files written below.
        const double sum = ms(total);
        totals.push_back(sum);
        std::printf("run %d: %d rows, %d pages: query %.0f ms, prepare %.0f ms, first page %.0f ms, total %.0f ms\n",
                    run + 1, data->rowCount(), prepared->pageCount(), fetch, prepare, paint, sum);

        // Exports, screenshot, PNG and PDF are made on the first run only, after its times are
        // taken, so they never enter a total.
        if (run == 0 && !exportFolder.isEmpty()) {
            for (const report::ExportFormat f : {report::ExportFormat::Html, report::ExportFormat::Xlsx,
                                                 report::ExportFormat::Text, report::ExportFormat::Csv}) {
                t.restart();
                QString error;
                // Each format goes to orders.<suffix> in the folder; a failure appends exportTo's
                // message to the printed line.
                const QString file = QDir(exportFolder).filePath(QStringLiteral("orders.") + report::exportSuffix(f));
                const bool ok = prepared->exportTo(f, file, &error);
                std::printf("  export %s: %.0f ms, %lld bytes%s\n", qPrintable(report::exportSuffix(f)), ms(t),
                            QFileInfo(file).size(), ok ? "" : qPrintable(QStringLiteral(" FAILED ") + error));
            }
        }
        if (run == 0 && !screenshot.isEmpty()) {
            report::PreviewWindow window(prepared);
            // A fixed window size keeps screenshots comparable from one bench to the next.
            window.resize(1180, 860);
            window.show();
            QCoreApplication::processEvents();
            window.grab().save(screenshot);
        }
        if (run == 0 && !png.isEmpty())
            report::pageImage(*prepared, 0, 110).save(png);
        if (run == 0 && !pdf.isEmpty()) {
            // The first pages only: a PDF of every page is not what the user waits for.
            class FirstPages : public report::PageSource {
            public:
                // Exposes only the first n pages of the prepared report, with n capped at its page
                // count, so --pdf-pages 3 on a two-page report writes two. It holds a reference to
                // the prepared report, which outlives it within the iteration.
                FirstPages(const report::PageSource& s, int n)
                    : m_s(s)
                    , m_n(qMin(n, s.pageCount()))
                {
                }
                int pageCount() const override { return m_n; }
                QPageLayout pageLayout() const override { return m_s.pageLayout(); }
                void paintPage(int i, QPainter& p) const override { m_s.paintPage(i, p); }

            private:
                const report::PageSource& m_s;
                int m_n;
            } firstPages(*prepared, pdfPages);
            report::writePdf(firstPages, pdf);
        }
    }
    // The median is the middle of the sorted totals at index size / 2: index 1 of three runs; with
    // an even count, the upper of the two middle values.
    std::sort(totals.begin(), totals.end());
    std::printf("median total: %.0f ms (query, prepare, first page)\n", totals[totals.size() / 2]);
    return 0;
}

// Every list window and the lookup boxes on a database with years of data
// (tools/demo-data --scale N):
//   - open: from creating the window to its first screen of rows painted,
//     with the default filters and sort;
//   - default: the same window's query run again (refresh) with its default
//     sort, ascending and descending; every sortable title clicked, then
//     clicked again for the other direction;
//   - each figure beside the same window's first screen with key order
//     ("order by a.jedin", same filters), and beside the bare engine fetch of
//     the first 50 rows of that key-order query, as ratios;
//   - totals: a list with an aggregate for its status bar (journal, work)
//     shows them after its first screen; their time beside the same
//     aggregate run by the client alone;
//   - memory: the rows the first screen buffered, the bytes they use each,
//     and the buffer's blocks they live in (a first block of 256 KB);
//   - lookups: three letters typed into each lookup box over a long table,
//     then the completion (after the pause) and the list opened (Down).
// Medians of --runs runs (default 5).
//
// Usage: list_open_bench --db FILE [--runs N] [--only NAME] [--no-titles]
// (--no-titles: the titles are not clicked, for lists whose sorts did not change)
#include "tools/bench/bench_support.h"
#include "controls/lookup_combo_box.h"
#include "core/access_rights.h"
#include "core/unit_of_work.h"
#include "framework/forms/list_window.h"
#include "framework/forms/value_combos.h"
#include "framework/grid/data_set.h"
#include "modules/addresses/list_window.h"
#include "modules/addresses/lookup.h"
#include "modules/complaints/list_window.h"
#include "modules/filing_marks/list_window.h"
#include "modules/journal/breakdown.h"
#include "modules/journal/document_types.h"
#include "modules/journal/journal_list.h"
#include "modules/mail/list_window.h"
#include "modules/orders/combos.h"
#include "modules/orders/list_window.h"
#include "modules/serials/combos.h"
#include "modules/serials/list_window.h"
#include "modules/service/list_window.h"
#include "modules/work/list_window.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "platform/user_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::median;

using Factory = std::function<std::unique_ptr<framework::ListWindow>(fb::Database&)>;

double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// A query run by the client alone in a list's read transaction: execute and
// read up to rows rows (the window's first 50, an aggregate's one).
double bareRun(fb::Database& db, const framework::ListQuery& query, int rows)
{
    fb::Transaction tr(db);
    tr.params = core::ListReadTransaction();
    tr.start();
    fb::Query q(db, tr);
    q.sql = query.lines;
    for (const auto& [name, value] : query.params)
        q.setParam(name, value);
    QElapsedTimer t;
    t.start();
    q.execute();
    volatile qsizetype sink = 0;
    for (int n = 0; n < rows && !q.eof(); ++n) {
        for (int i = 0; i < q.fieldCount(); ++i)
            sink = sink + q.field(i).asString().size();
        q.next();
    }
    const double elapsed = ms(t);
    q.close();
    tr.commit();
    return elapsed;
}

// Re-runs the window's query with the given sort column (0: the key) and
// paints the first screen. Unless keep, the result is closed first, so the
// window has no current row to find again and stays on its first screen.
double requery(framework::ListWindow& w, int titleIndex, bool keep = false)
{
    if (!keep)
        w.ibList->close();
    w.gr1->SetActiveTitleIndex(titleIndex);
    QElapsedTimer t;
    t.start();
    w.gr1->DisplayGrid();
    w.gr1->grab();
    const double elapsed = ms(t);
    // Totals the query left waiting are not part of its first screen.
    w.ShowPendingTotals();
    QApplication::processEvents();
    if (qEnvironmentVariableIsSet("LIST_BENCH_SQL"))
        std::printf("    %s\n", qPrintable(w.ibList->sql().join(QLatin1Char(' '))));
    return elapsed;
}

struct Row {
    QString what;
    double time = 0;
    double key = 0;
    double bare = 0;
};

void print(const QString& list, const Row& r)
{
    std::printf("| %-22s | %-30s | %9.1f | %7.1f | %6.2f | %7.1f |\n", qPrintable(list), qPrintable(r.what), r.time,
                r.key, r.time / r.key, r.time / r.bare);
    std::fflush(stdout);
}

void benchList(fb::Database& db, const QString& name, const Factory& make, int runs, bool withTitles)
{
    std::vector<double> open, keyOrder, bare, totals, totalsBare;
    std::vector<std::vector<double>> titles, titlesTurned;
    std::vector<double> descending, descendingKept;
    QStringList titleNames;
    double bytesPerRow = 0;
    qint64 bufferBytes = 0;
    int fetched = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<framework::ListWindow> w = make(db);
        w->show();
        w->gr1->grab();
        open.push_back(ms(t));
        fetched = w->ibList->fetchedCount();
        bufferBytes = w->ibList->bufferBytes();
        if (fetched > 0)
            bytesPerRow = double(w->ibList->rowBytes()) / fetched;
        if (!w->TotalsSelect.isEmpty()) {
            t.restart();
            w->ShowPendingTotals();
            totals.push_back(ms(t));
            totalsBare.push_back(bareRun(db, w->BuildTotalsQuery(), 1));
        }
        QApplication::processEvents();
        const int defaultTitle = w->gr1->activeTitleIndex();
        const int offset = w->gr1->GetIndicatorOffset();

        keyOrder.push_back(requery(*w, 0));
        bare.push_back(bareRun(db, w->BuildQuery(), 50));
        if (titles.empty()) {
            for (int i = 0; i < w->gr1->ColumnCount(); ++i) {
                if (w->gr1->Column(i)->OrderBy.trimmed().isEmpty())
                    continue;
                titleNames << w->gr1->Column(i)->FieldName + (i + offset == defaultTitle ? QStringLiteral(" (default)") : QString());
            }
            titles.resize(titleNames.size());
            titlesTurned.resize(titleNames.size());
        }
        int k = 0;
        for (int i = 0; i < w->gr1->ColumnCount() && withTitles; ++i) {
            if (w->gr1->Column(i)->OrderBy.trimmed().isEmpty())
                continue;
            titles[k].push_back(requery(*w, i + offset));
            // The same title clicked again: the other direction.
            const QString before = w->Smer;
            w->Smer = before == QStringLiteral(" DESC") ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
            titlesTurned[k++].push_back(requery(*w, i + offset));
            w->Smer = before;
        }
        const QString smer = w->Smer;
        w->Smer = smer == QStringLiteral(" DESC") ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        descending.push_back(requery(*w, defaultTitle));
        // The direction button as a user presses it on the first row: the
        // window keeps that row current, wherever it now is in the result.
        w->Smer = smer;
        requery(*w, defaultTitle);
        w->Smer = smer == QStringLiteral(" DESC") ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        descendingKept.push_back(requery(*w, defaultTitle, true));
        w->Smer = smer;
    }
    const double key = median(keyOrder);
    const double b = median(bare);
    print(name, {QStringLiteral("open, first screen"), median(open), key, b});
    print(name, {QStringLiteral("key order (a.jedin)"), key, key, b});
    for (int i = 0; i < titleNames.size() && withTitles; ++i)
        print(name, {QStringLiteral("title ") + titleNames[i], median(titles[i]), key, b});
    for (int i = 0; i < titleNames.size() && withTitles; ++i)
        print(name, {QStringLiteral("title ") + titleNames[i] + QStringLiteral(", turned"), median(titlesTurned[i]), key, b});
    print(name, {QStringLiteral("default, other direction"), median(descending), key, b});
    print(name, {QStringLiteral("direction, row kept"), median(descendingKept), key, b});
    if (!totals.empty())
        std::printf("| %-22s | %-30s | %9.1f | aggregate alone %.1f ms | %.2f× ||\n", qPrintable(name),
                    "totals after the first screen", median(totals), median(totalsBare),
                    median(totals) / median(totalsBare));
    std::printf("| %-22s | %-30s | %d rows buffered, %.0f bytes per row, in a buffer of %.0f KB |||||\n",
                qPrintable(name), "memory", fetched, bytesPerRow, double(bufferBytes) / 1024.0);
    std::fflush(stdout);
}

// Three letters typed into a lookup box on a shown form, then the lookup the
// pause starts (completion) and the list the Down key opens.
void benchLookup(const QString& name, const std::function<TIBComboBox*(QWidget*)>& make, const QString& letters,
                 int runs)
{
    std::vector<double> completion, list;
    int items = 0;
    QString shown;
    for (int r = 0; r < runs; ++r) {
        QWidget form;
        TIBComboBox* c = make(&form);
        form.show();
        c->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(c, letters);
        QElapsedTimer t;
        t.start();
        c->DoSearch();
        completion.push_back(ms(t));
        shown = c->currentText();
        t.restart();
        c->showPopup();
        QApplication::processEvents();
        list.push_back(ms(t));
        items = c->count();
        c->hidePopup();
    }
    std::printf("| %-22s | typed \"%s\" -> \"%s\" | completion %.1f ms | list of %d rows %.1f ms |\n",
                qPrintable(name), qPrintable(letters), qPrintable(shown.left(30)), median(completion), items,
                median(list));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    const QStringList args = app.arguments();
    const QString path = bench::option(args, QStringLiteral("--db"));
    const int runs = bench::option(args, QStringLiteral("--runs"), 5);
    const QString only = bench::option(args, QStringLiteral("--only"));
    if (path.isEmpty()) {
        std::fprintf(stderr, "usage: list_open_bench --db FILE [--runs N] [--only NAME] [--no-titles]\n");
        return 2;
    }
    QTemporaryDir home;
    platform::UserStore::setFileName(home.filePath(QStringLiteral("user.ini")));
    NastavPristupy(true);
    bench::StderrMessages messages(true);
    setMessagePresenter(&messages);
    try {
        fb::Database db;
        bench::openEmbedded(db, path);

        const std::vector<std::pair<QString, Factory>> lists = {
            {QStringLiteral("orders"), [](fb::Database& d) { return std::make_unique<TfrmEObjednavky>(d); }},
            {QStringLiteral("serial numbers"), [](fb::Database& d) { return std::make_unique<TfrmEVyrobneCisla>(d); }},
            {QStringLiteral("complaints"), [](fb::Database& d) { return std::make_unique<TfrmEReklamacie>(d); }},
            {QStringLiteral("service"), [](fb::Database& d) { return std::make_unique<TfrmEServis>(d); }},
            {QStringLiteral("address book"), [](fb::Database& d) { return std::make_unique<TfrmCAdresar>(d); }},
            {QStringLiteral("mail book"), [](fb::Database& d) { return std::make_unique<TfrmEPosta>(d); }},
            {QStringLiteral("postal marks"), [](fb::Database& d) { return std::make_unique<TfrmCPostaZnacky>(d); }},
            {QStringLiteral("journal"), [](fb::Database& d) { return std::make_unique<TfrmEDennik>(d); }},
            {QStringLiteral("journal breakdown"), [](fb::Database& d) { return std::make_unique<TfrmCDennikClenenie>(d); }},
            {QStringLiteral("document types"), [](fb::Database& d) { return std::make_unique<TfrmCDruhyDokladov>(d); }},
            {QStringLiteral("work"), [](fb::Database& d) { return std::make_unique<TfrmEVykony>(d); }},
        };
        std::printf("| list | figure | ms | key ms | ×key | ×bare 50 |\n|---|---|---|---|---|---|\n");
        for (const auto& [name, make] : lists)
            if (only.isEmpty() || name.contains(only))
                benchList(db, name, make, runs, !args.contains(QStringLiteral("--no-titles")));

        const std::vector<std::tuple<QString, std::function<TIBComboBox*(QWidget*)>, QString>> lookups = {
            {QStringLiteral("customer (adresar)"), [&db](QWidget* p) { return modules::CustomerCombo(db, p, 75); },
             QStringLiteral("kov")},
            {QStringLiteral("product type (serials)"), [&db](QWidget* p) { return modules::serials::TypCombo(db, p, 75); },
             QStringLiteral("tla")},
            {QStringLiteral("order type"), [&db](QWidget* p) { return modules::orders::TypCombo(db, p); },
             QStringLiteral("opr")},
            {QStringLiteral("complaint product"),
             [&db](QWidget* p) { return framework::DistinctValuesCombo(db, QStringLiteral("reklamacie"), QStringLiteral("predmet"), 75, {}, p); },
             QStringLiteral("tla")},
            {QStringLiteral("mail: recorded by"),
             [&db](QWidget* p) {
                 return framework::IndexedValuesCombo(db, QStringLiteral("posta"), QStringLiteral("zaevidoval"), 75, p);
             },
             QStringLiteral("zuz")},
        };
        if (only.isEmpty() || only == QStringLiteral("lookups")) {
            std::printf("\n| lookup | typed | completion | list |\n|---|---|---|---|\n");
            for (const auto& [name, make, letters] : lookups)
                benchLookup(name, make, letters, runs);
        }
        db.close();
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

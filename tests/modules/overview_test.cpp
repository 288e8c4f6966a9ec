// The overview's four figures on demo data, each against the same figure
// worked out here from the rows themselves, and the window that draws them:
// its charts hold those figures, a chart prints through the preview and saves
// as PNG, and a figure the workstation may not see stays empty.
#include "framework/report/report_preview.h"
#include "framework/report/report_ui_hooks.h"
#include "modules/overview/figures.h"
#include "modules/overview/overview_window.h"
#include "platform/fb/query.h"
#include "tests/modules/module_fixture.h"
#include "tools/demo_data/demo_data.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QLineSeries>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// One year's figures as the rows give them.
struct Expected {
    // Received and settled counts per month and kind, filled at index month minus one and compared
    // whole with what QueryReceivedSettled returns.
    overview::ReceivedSettled counts;
    // Only cases received in the year are counted here, keyed by their current state.
    std::map<std::pair<int, int>, qint64> states;  // (kind, state) -> cases
    // Indexed by kind minus one, so the two kinds must be 1 and 2. Each month keeps the summed
    // days and the count, for example settlements after 4 and 10 days give {14, 2} and an average
    // of 7.0.
    std::array<std::pair<qint64, qint64>, 12> days[2]{};  // sum of days, cases settled
    overview::JournalMonths journal;
};

// Fixture that fills a three-year demo database and opens tr, the one transaction shared by
// expected(), years() and every overview query the tests make. The destructor rolls tr back, so no
// test changes the demo rows for the next.
class Prehlad : public modulestest::ModuleFixture {
protected:
    Prehlad()
    {
        // A span of three times 365 days is what lets the first test require at least three
        // calendar years from years().
        demodata::Counts c;
        c.addresses = 60;
        c.orders = 10;
        c.archived = 1;
        c.complaints = 400;
        c.service = 400;
        c.serialNumbers = 20;
        c.journal = 800;
        c.mail = 10;
        c.work = 10;
        c.spanDays = 3 * 365;
        demodata::fill(db.db(), c);
        // tr starts only after the demo rows are written. The destructor ends it only if it is
        // still active, so a transaction a test has already ended is not rolled back twice.
        tr.start();
    }
    ~Prehlad() override
    {
        if (tr.isActive())
            tr.rollback();
    }

    // Works out the four figures for one year by walking every row in C++, without the overview's
    // own SQL, so that both can be compared.
    Expected expected(int year)
    {
        Expected e;
        fb::Query q(db.db(), tr);
        // The same columns are read from reklamacie for complaints and from servis for service.
        for (int kind : {overview::kComplaints, overview::kService}) {
            q.sql = QStringList{u"select datum, datum_vratenia, vratene_zakaznikovi, stav from %1"_s.arg(
                kind == overview::kComplaints ? u"reklamacie"_s : u"servis"_s)};
            for (q.execute(); !q.eof(); q.next()) {
                // A null date becomes an invalid QDate, whose year() is 0. Such a row can never
                // match the year and is counted nowhere.
                const QDate received = q.field(0).isNull() ? QDate() : q.field(0).asDate();
                const QDate settled = q.field(1).isNull() ? QDate() : q.field(1).asDate();
                // Settled means vratene_zakaznikovi is 1. A null counts as not returned.
                const bool returned = !q.field(2).isNull() && q.field(2).asInt() == 1;
                if (received.year() == year) {
                    (kind == overview::kComplaints ? e.counts.complaintsReceived
                                                   : e.counts.serviceReceived)[received.month() - 1]++;
                    e.states[{kind, q.field(3).asInt()}]++;
                }
                // A case received in December and settled in January counts as received in the
                // first year and settled in the second.
                if (returned && settled.year() == year) {
                    (kind == overview::kComplaints ? e.counts.complaintsSettled
                                                   : e.counts.serviceSettled)[settled.month() - 1]++;
                    // A settled case with no received date still counts as settled, but it has no
                    // day count to add to the average.
                    if (received.isValid()) {
                        auto& [sum, n] = e.days[kind - 1][std::size_t(settled.month() - 1)];
                        // For example, received 2024-03-28 and settled 2024-04-02 adds 5 days to
                        // April of 2024.
                        sum += received.daysTo(settled);
                        ++n;
                    }
                }
            }
            // The query is closed before its SQL is replaced for the next table.
            q.close();
        }
        // The amounts are cast to whole cents in SQL, so the monthly sums are integers and can be
        // compared exactly with QueryJournalMonths.
        q.sql = QStringList{u"select datum, cast(prijem*100 as bigint), cast(vydaj*100 as bigint) from dennik"_s};
        for (q.execute(); !q.eof(); q.next()) {
            const QDate d = q.field(0).asDate();
            if (d.year() != year)
                continue;
            // A null receipt or payment adds nothing to its month.
            if (!q.field(1).isNull())
                e.journal.receiptsCents[std::size_t(d.month() - 1)] += q.field(1).asInt64();
            if (!q.field(2).isNull())
                e.journal.paymentsCents[std::size_t(d.month() - 1)] += q.field(2).asInt64();
        }
        q.close();
        return e;
    }

    // Every year from the first one QueryFirstYear reports up to the current year, inclusive. If
    // no first year is found, only the current year is returned.
    QList<int> years()
    {
        const std::optional<int> first = overview::QueryFirstYear(db.db(), tr);
        QList<int> y;
        for (int i = first.value_or(QDate::currentDate().year()); i <= QDate::currentDate().year(); ++i)
            y << i;
        return y;
    }

    fb::Transaction tr{db.db()};
};

TEST_F(Prehlad, EveryFigureOfEveryYearAgreesWithTheRows)
{
    const QList<int> all = years();
    // Requiring at least three years makes the loop cover several years, not just the current one.
    ASSERT_GE(all.size(), 3);
    // Running totals across all years. The end of the test uses them to show that the demo data
    // reached every figure.
    qint64 settled = 0, money = 0, stateCases = 0;
    for (int year : all) {
        SCOPED_TRACE(year);
        const Expected e = expected(year);
        const overview::ReceivedSettled r = overview::QueryReceivedSettled(db.db(), tr, year);
        EXPECT_EQ(r.complaintsReceived, e.counts.complaintsReceived);
        EXPECT_EQ(r.complaintsSettled, e.counts.complaintsSettled);
        EXPECT_EQ(r.serviceReceived, e.counts.serviceReceived);
        EXPECT_EQ(r.serviceSettled, e.counts.serviceSettled);
        for (qint64 v : r.complaintsSettled)
            settled += v;

        std::map<std::pair<int, int>, qint64> states;
        // The states are collected into a map and compared whole, so a missing or extra (kind,
        // state) pair fails as well as a wrong count.
        for (const overview::StateCount& s : overview::QueryStatesToday(db.db(), tr, year)) {
            states[{s.kind, s.state}] = s.count;
            EXPECT_FALSE(s.text.isEmpty());
            stateCases += s.count;
        }
        EXPECT_EQ(states, e.states);

        const overview::DaysToSettle d = overview::QueryDaysToSettle(db.db(), tr, year);
        for (int kind : {overview::kComplaints, overview::kService}) {
            const auto& got = kind == overview::kComplaints ? d.complaints : d.service;
            for (std::size_t m = 0; m < 12; ++m) {
                const auto [sum, n] = e.days[kind - 1][m];
                // A month without settled cases must have no value rather than 0. ASSERT stops the
                // test before *got[m] is read without a value.
                ASSERT_EQ(got[m].has_value(), n > 0) << kind << " month " << m + 1;
                if (n > 0) {
                    EXPECT_NEAR(*got[m], double(sum) / double(n), 1e-9) << kind << " month " << m + 1;
                }
            }
        }

        const overview::JournalMonths j = overview::QueryJournalMonths(db.db(), tr, year);
        EXPECT_EQ(j.receiptsCents, e.journal.receiptsCents);
        EXPECT_EQ(j.paymentsCents, e.journal.paymentsCents);
        for (std::size_t m = 0; m < 12; ++m)
            money += j.receiptsCents[m] + j.paymentsCents[m];
    }
    // The demo data exercised every figure.
    EXPECT_GT(settled, 0);
    EXPECT_GT(money, 0);
    // Each case with a received date falls in exactly one year from the first year to today. So
    // the state counts over all years must add up to those rows.
    EXPECT_EQ(stateCases, scalar(u"select count(*) from reklamacie where datum is not null"_s).toLongLong()
                              + scalar(u"select count(*) from servis where datum is not null"_s).toLongLong());
}

TEST_F(Prehlad, TheWindowDrawsTheChosenYearsFiguresPrintsAndSavesAChart)
{
    const int year = QDate::currentDate().year() - 1;
    const Expected e = expected(year);
    // With the first flag true the three case charts are drawn. The last test passes false and
    // finds them denied.
    TfrmPrehlad w(db.db(), true, true);
    activate(&w);
    EXPECT_EQ(w.cbRok->currentText(), QString::number(QDate::currentDate().year()));
    w.SetYear(year);

    // The received/settled chart has four bar sets. Set 0 holds complaints received and set 3
    // holds service settled, each month as a double.
    auto* bars = qobject_cast<QBarSeries*>(w.charts[TfrmPrehlad::ReceivedSettled]->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 4);
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(bars->barSets()[0]->at(m), double(e.counts.complaintsReceived[std::size_t(m)]));
        EXPECT_EQ(bars->barSets()[3]->at(m), double(e.counts.serviceSettled[std::size_t(m)]));
    }
    // Each kind's shares of its cases add up to the whole.
    auto* shares = qobject_cast<QAbstractBarSeries*>(w.charts[TfrmPrehlad::StatesToday]->chart()->series().value(0));
    ASSERT_NE(shares, nullptr);
    ASSERT_EQ(shares->barSets().size(), 2);
    for (QBarSet* set : shares->barSets())
        EXPECT_NEAR(set->sum(), 100.0, 1e-9) << set->label().toStdString();
    // The complaints set's label carries its total number of cases, summed here from the expected
    // states of kind kComplaints.
    qint64 complaints = 0;
    for (const auto& [k, n] : e.states)
        complaints += k.first == overview::kComplaints ? n : 0;
    EXPECT_EQ(shares->barSets()[0]->label(), u"Reklamácie (%1)"_s.arg(complaints));
    // The journal chart has bars as series 0 (set 1 holds payments) and the balance line as series
    // 1. The cents are divided by 100 to give euros.
    auto* money = qobject_cast<QBarSeries*>(w.charts[TfrmPrehlad::Journal]->chart()->series().value(0));
    auto* balance = qobject_cast<QLineSeries*>(w.charts[TfrmPrehlad::Journal]->chart()->series().value(1));
    ASSERT_NE(money, nullptr);
    ASSERT_NE(balance, nullptr);
    for (int m = 0; m < 12; ++m) {
        EXPECT_DOUBLE_EQ(money->barSets()[1]->at(m), double(e.journal.paymentsCents[std::size_t(m)]) / 100.0);
        EXPECT_DOUBLE_EQ(balance->at(m).y(), double(e.journal.balanceCents(m)) / 100.0);
    }

    // The chart chosen with 4 is the one printed: one page under its title.
    w.charts[0]->setFocus();
    // Key 4, pressed on the first chart, makes Journal the current figure. That is why the Ctrl+P
    // and Ctrl+S below go to charts[3].
    QTest::keyClick(w.charts[0], Qt::Key_4);
    EXPECT_EQ(w.CurrentFigure(), TfrmPrehlad::Journal);
    QString printedTitle;
    int pages = 0;
    const QString png = tempPath(u"graf.png"_s);
    QString askedPath = png;
    // The hooks stand in for the dialogs. The preview's title and page count are recorded and 0 is
    // returned without showing it, and the file dialog returns askedPath. They stay in place until
    // the end of the test.
    report::ScopedUiHooks hooks{report::UiHooks{
        [&](QDialog& d) {
            auto& preview = dynamic_cast<report::PreviewWindow&>(d);
            printedTitle = preview.pages().title();
            pages = preview.pages().pageCount();
            return 0;
        },
        {},
        [&](QWidget*, const QString&, const QString&, const QString&) { return askedPath; }}};
    // Ctrl+P prints the current chart through the preview captured above.
    QTest::keyClick(w.charts[3], Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(printedTitle, u"Financie: príjmy, výdaje a saldo mesiaca v roku %1 (€)"_s.arg(year));

    // Ctrl+S writes the PNG to the path the hook returns. The saved image has a fixed size of 2000
    // by 1250, and no message is shown.
    QTest::keyClick(w.charts[3], Qt::Key_S, Qt::ControlModifier);
    const QImage saved(png);
    EXPECT_EQ(saved.size(), QSize(2000, 1250));
    EXPECT_TRUE(presenter.empty());

    // A file that cannot be written is said so.
    askedPath = tempPath(u"chyba/ziadny/graf.png"_s);
    // The failed write makes btnPngClick return false and show exactly one message, with code
    // 2060.
    EXPECT_FALSE(w.btnPngClick());
    EXPECT_EQ(codes(), QList<long>{2060});
}

TEST_F(Prehlad, AFigureTheWorkstationMayNotListStaysEmpty)
{
    // With the first flag false, the three case charts have no series and a title that says access
    // is denied. The journal chart is still drawn.
    TfrmPrehlad w(db.db(), false, true);
    for (int f : {TfrmPrehlad::ReceivedSettled, TfrmPrehlad::StatesToday, TfrmPrehlad::DaysToSettle}) {
        EXPECT_TRUE(w.charts[std::size_t(f)]->chart()->series().isEmpty());
        EXPECT_TRUE(w.charts[std::size_t(f)]->chart()->title().contains(u"Prístup zamietnutý"_s));
    }
    EXPECT_FALSE(w.charts[TfrmPrehlad::Journal]->chart()->series().isEmpty());
}

} // namespace

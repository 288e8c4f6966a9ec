// Deadlines of complaints and service jobs: the overdue rule on the database
// (one table of cases), the column, colours and filter of both lists, the
// setting's default, and the main window's line that counts and opens them.
#include "controls/check_box.h"
#include "core/settings_store.h"
#include "modules/cases/case_deadlines.h"
#include "modules/complaints/list_window.h"
#include "modules/service/list_window.h"
#include "platform/computer_name.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "shell/main_window.h"
#include "shell/overdue_line.h"
#include "tests/modules/module_fixture.h"

#include <QFile>

using namespace Qt::StringLiterals;
using modulestest::key;

namespace {

// Publishes the list's protected cell-painting method, so a test can run one cell through the
// list's own colouring. The list's constructors are inherited unchanged.
template <class W>
class Painted : public W {
public:
    using W::W;
    using W::gr1DrawColumnCell;
};

// Fixture for the deadline tests. It starts every test from default-constructed settings and puts
// the saved ones back afterwards, so no test sees another's settings.
class Terminy : public modulestest::ModuleFixture {
protected:
    Terminy()
        : m_settings(ProgramSettings)
    {
        ProgramSettings = TProgramSettings();
        contacts({u"Adamec Jozef"_s, u"Baláž Eva"_s});
    }
    ~Terminy() override { ProgramSettings = m_settings; }

    // A case whose dates are days before today (negative: after).
    void complaint(int jedin, int stav, int returned, int datumDaysAgo, int expectedDaysAgo)
    {
        // The day counts go in parentheses: -10 then gives current_date-(-10) instead of
        // current_date--10, where the two minuses would start an SQL comment.
        exec(u"insert into reklamacie (jedin, datum, adresar, typ, predmet, cislo, stav, vratene_zakaznikovi, "
             "datum_predpokladany) values (%1, current_date-(%2), 1, 1, 'Notebook', 'SN-%1', %3, %4, current_date-(%5))"_s
                 .arg(jedin)
                 .arg(datumDaysAgo)
                 .arg(stav)
                 .arg(returned)
                 .arg(expectedDaysAgo));
    }
    void job(int jedin, int stav, int returned, int datumDaysAgo, int expectedDaysAgo)
    {
        // Jobs go to customer 2 in the service table, with the same date arithmetic as complaints.
        exec(u"insert into servis (jedin, datum, adresar, typ, predmet, cislo, stav, vratene_zakaznikovi, "
             "datum_predpokladany) values (%1, current_date-(%2), 2, 1, 'Tlačiareň', 'SN-%1', %3, %4, current_date-(%5))"_s
                 .arg(jedin)
                 .arg(datumDaysAgo)
                 .arg(stav)
                 .arg(returned)
                 .arg(expectedDaysAgo));
    }

    // The deadline state of each case of the table, by key.
    QMap<int, int> states(modules::CaseKind kind, int legalDays)
    {
        QMap<int, int> result;
        fb::Transaction t(db.db());
        t.start();
        fb::Query q(db.db(), t);
        q.sql << u"select a.jedin, %1, iif(%2, 1, 0) from %3 a"_s.arg(
            modules::DeadlineStateExpression(kind, legalDays), modules::OverdueCondition(kind, legalDays),
            kind == modules::CaseKind::Complaint ? u"reklamacie"_s : u"servis"_s);
        for (q.execute(); !q.eof(); q.next()) {
            // Maps the row's key to its state. A key missing from the table is later read as -1.
            result[q.field(0).asInt()] = q.field(1).asInt();
            // The filter's condition and the colour's state say the same.
            EXPECT_EQ(q.field(2).asInt() == 1, q.field(1).asInt() == modules::dsOverdue) << q.field(0).asInt();
        }
        t.commit();
        return result;
    }

    // A grid cell as the list paints it.
    template <class W>
    static TCellStyle cell(W& list, qint64 jedin, const QString& field, const QColor& background = {})
    {
        EXPECT_TRUE(list.Locate(jedin)) << jedin;
        TCellStyle style;
        style.font = list.gr1->font();
        style.background = background;
        list.gr1DrawColumnCell(list.ibList->recNo(), list.gr1->GetColumnIndex(field), style);
        return style;
    }

private:
    TProgramSettings m_settings;
};

TEST_F(Terminy, TheOverdueRuleDecidesEveryCaseOnTheDatabase)
{
    // Each complaint is judged at a legal limit of 30 days and again at 14. The limit day is the
    // complaint's date plus the limit, and "near" covers the last three days before it and the day
    // itself: 27 days ago at 30 leaves 3 days and is near, while 26 days ago leaves 4 and is in
    // time.
    const struct {
        int jedin;
        int stav;
        int returned;
        int datumDaysAgo;
        int expectedDaysAgo;
        int at30;  // the state with the legal limit of 30 days
        int at14;
        const char* why;
    } complaints[] = {
        {1, 0, 0, 5, -10, modules::dsInTime, modules::dsInTime, "new, expected later"},
        {2, 0, 0, 5, 1, modules::dsOverdue, modules::dsOverdue, "expected date passed"},
        {3, 5, 0, 5, 1, modules::dsOverdue, modules::dsOverdue, "in the service, expected date passed"},
        {4, 0, 1, 40, 20, modules::dsInTime, modules::dsInTime, "returned to the customer"},
        {5, 1, 0, 40, 20, modules::dsInTime, modules::dsInTime, "repaired: a finished state"},
        {6, 3, 0, 40, 20, modules::dsInTime, modules::dsInTime, "settled: a finished state"},
        {7, 0, 0, 31, -10, modules::dsOverdue, modules::dsOverdue, "legal limit passed yesterday"},
        {8, 0, 0, 30, -10, modules::dsNearLimit, modules::dsOverdue, "legal limit today"},
        {9, 5, 0, 27, -10, modules::dsNearLimit, modules::dsOverdue, "legal limit in three days"},
        {10, 0, 0, 26, -10, modules::dsInTime, modules::dsOverdue, "legal limit in four days"},
        {11, 0, 0, 0, 0, modules::dsInTime, modules::dsInTime, "expected today: not yet passed"},
        {12, 0, 0, 12, -10, modules::dsInTime, modules::dsNearLimit, "near only under the shorter limit"},
    };
    for (const auto& c : complaints)
        complaint(c.jedin, c.stav, c.returned, c.datumDaysAgo, c.expectedDaysAgo);
    const QMap<int, int> at30 = states(modules::CaseKind::Complaint, 30);
    const QMap<int, int> at14 = states(modules::CaseKind::Complaint, 14);
    for (const auto& c : complaints) {
        EXPECT_EQ(at30.value(c.jedin, -1), c.at30) << c.why;
        EXPECT_EQ(at14.value(c.jedin, -1), c.at14) << c.why;
    }

    // Jobs count states 1 and 2 as finished and have no legal limit, so only a passed expected
    // date can make one overdue.
    const struct {
        int jedin;
        int stav;
        int returned;
        int datumDaysAgo;
        int expectedDaysAgo;
        int state;
        const char* why;
    } jobs[] = {
        {1, 0, 0, 10, 1, modules::dsOverdue, "not repaired, expected date passed"},
        {2, 1, 0, 10, 1, modules::dsInTime, "repaired: a finished state"},
        {3, 2, 0, 10, 1, modules::dsInTime, "settled"},
        {4, 0, 1, 10, 1, modules::dsInTime, "returned"},
        {5, 0, 0, 10, 0, modules::dsInTime, "expected today"},
        {6, 0, 0, 100, -1, modules::dsInTime, "no legal limit for service, however old"},
    };
    for (const auto& j : jobs)
        job(j.jedin, j.stav, j.returned, j.datumDaysAgo, j.expectedDaysAgo);
    const QMap<int, int> service = states(modules::CaseKind::Service, 30);
    for (const auto& j : jobs)
        EXPECT_EQ(service.value(j.jedin, -1), j.state) << j.why;

    // Only overdue cases are counted: complaints 2, 3 and 7 at 30 days, and job 1. The near ones,
    // 8 and 9, are left out.
    const modules::OverdueCounts counts = modules::CountOverdue(db.db(), 30);
    EXPECT_EQ(counts.complaints, 3);
    EXPECT_EQ(counts.service, 1);
}

TEST_F(Terminy, TheLegalLimitIsThirtyDaysUntilTheSettingIsStored)
{
    // The 7 set before loading shows that the loader writes 30 when nothing is stored, instead of
    // leaving the old value.
    auto read = [this] {
        fb::Transaction t(db.db());
        t.start();
        fb::Query ibs(db.db(), t);
        TProgramSettings s;
        s.REKLAMACIE_LEHOTA_DNI = 7;
        NacitajNastavenia(ibs, s);
        t.commit();
        return s.REKLAMACIE_LEHOTA_DNI;
    };
    EXPECT_EQ(read(), 30);
    exec(u"execute procedure nastavenia_zapis('REKLAMACIE_LEHOTA_DNI','',14)"_s);
    EXPECT_EQ(read(), 14);
    exec(u"execute procedure nastavenia_zapis('REKLAMACIE_LEHOTA_DNI','',0)"_s);
    // A stored 0 is loaded as 0 and does not fall back to 30.
    EXPECT_EQ(read(), 0) << "a stored 0 is a choice, not an absence";
}

TEST_F(Terminy, TheComplaintsListShowsTheExpectedDateInItsColourAndFiltersTheOverdue)
{
    complaint(1, 0, 0, 5, -10);   // in time
    complaint(2, 0, 0, 5, 2);     // expected date passed
    complaint(3, 5, 0, 28, -5);   // legal limit in two days
    complaint(4, 0, 0, 45, -6);   // legal limit passed
    complaint(5, 1, 0, 45, 20);   // repaired
    auto list = openList<Painted<TfrmEReklamacie>>();
    EXPECT_EQ(keys(*list), (QList<qint64>{1, 2, 3, 4, 5}));
    TKvoColumn* column = list->gr1->Column(list->gr1->GetColumnIndex(u"DATUM_PREDPOKLADANY"_s));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->TitleCaption, u"Termín"_s);

    // The text colour of an in-time row serves as the plain colour to compare against.
    const QColor normal = cell(*list, 1, u"DATUM_PREDPOKLADANY"_s).text;
    for (qint64 overdue : {2, 4}) {
        const TCellStyle s = cell(*list, overdue, u"DATUM_PREDPOKLADANY"_s);
        // Overdue dates are drawn red and bold; a near date is orange and not bold.
        EXPECT_EQ(s.text, QColor(220, 0, 0)) << overdue;
        EXPECT_TRUE(s.font.bold()) << overdue;
    }
    const TCellStyle near = cell(*list, 3, u"DATUM_PREDPOKLADANY"_s);
    EXPECT_EQ(near.text, QColor(230, 120, 0));
    EXPECT_FALSE(near.font.bold());
    for (qint64 fine : {1, 5}) {
        EXPECT_FALSE(cell(*list, fine, u"DATUM_PREDPOKLADANY"_s).font.bold()) << fine;
        EXPECT_EQ(cell(*list, fine, u"DATUM_PREDPOKLADANY"_s).text, normal) << fine;
    }
    // Other columns keep their looks.
    EXPECT_FALSE(cell(*list, 2, u"PREDMET"_s).font.bold());
    // On the selected row the state shows as the cell's background, under a
    // text that stays readable.
    const QColor selection = list->gr1->palette().color(QPalette::Active, QPalette::Highlight);
    const TCellStyle overdueSelected = cell(*list, 2, u"DATUM_PREDPOKLADANY"_s, selection);
    // On the selected row, the state replaces the selection background. The text turns white on
    // overdue and black on near, so it stays readable.
    EXPECT_NE(overdueSelected.background, selection);
    EXPECT_EQ(overdueSelected.text, QColor(Qt::white));
    EXPECT_TRUE(overdueSelected.font.bold());
    const TCellStyle nearSelected = cell(*list, 3, u"DATUM_PREDPOKLADANY"_s, selection);
    EXPECT_NE(nearSelected.background, selection);
    EXPECT_EQ(nearSelected.text, QColor(Qt::black));
    // The column is fitted by the bold font, so a bold date shows whole.
    QFont bold = list->gr1->font();
    bold.setBold(true);
    // The column is wider than a bold date plus 4 pixels of margin.
    EXPECT_GT(column->Width, QFontMetrics(bold).horizontalAdvance(u"02.07.2026"_s) + 4);

    list->eLenPoTermine->setChecked(true);
    list->Refresh();
    // The overdue filter keeps rows 2 and 4 only. Row 3, which is near, is not overdue.
    EXPECT_EQ(keys(*list), (QList<qint64>{2, 4}));
    // X clears it with the other filters.
    list->gr1->setFocus();
    key(Qt::Key_X);
    EXPECT_FALSE(list->eLenPoTermine->isChecked());
    EXPECT_EQ(keys(*list).size(), 5);

    // The column sorts by the expected date.
    list->gr1->SetActiveTitleIndex(list->gr1->GetColumnIndex(u"DATUM_PREDPOKLADANY"_s) + list->gr1->GetIndicatorOffset());
    list->Refresh();
    // Ascending by expected date: 5 (20 days ago), 2 (2 days ago), 3 (in 5 days), 4 (in 6), then 1
    // (in 10).
    EXPECT_EQ(keys(*list), (QList<qint64>{5, 2, 3, 4, 1}));
}

TEST_F(Terminy, TheServiceListFiltersItsOverdueJobs)
{
    job(1, 0, 0, 10, 1);
    job(2, 1, 0, 10, 1);
    job(3, 0, 0, 10, -3);
    auto list = openList<Painted<TfrmEServis>>();
    list->eLenPoTermine->setChecked(true);
    list->Refresh();
    // Job 2 is finished and job 3 is not due for three days, so only job 1 passes the filter.
    EXPECT_EQ(keys(*list), QList<qint64>{1});
    EXPECT_TRUE(cell(*list, 1, u"DATUM_PREDPOKLADANY"_s).font.bold());
}

class HlavneOknoTerminy : public Terminy {
protected:
    // Opens the main window against the test database. The ini file it writes names the database,
    // the reports and the backups folders, and modal windows run through ExecModal so a test can
    // script them.
    std::unique_ptr<TfrmMain> openMain()
    {
        QFile ini(tempPath(u"Vovezaduva.ini"_s));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(u"[Settings]\r\nDatabase=%1\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\nReports=%2\r\n"
                  "Backups=%3\r\nShiftForClose=0\r\n"_s
                      .arg(db.path(), tempPath(u"Reports"_s), tempPath(u"Zalohy"_s))
                      .toUtf8());
        ini.close();
        TfrmMain::Environment env;
        env.programPath = tempPath(u"Vovezaduva"_s);
        env.runModal = [](QWidget* w) { framework::ExecModal(*qobject_cast<QDialog*>(w)); };
        auto main = std::make_unique<TfrmMain>(env);
        EXPECT_TRUE(main->IBD.isConnected());
        activate(main.get());
        return main;
    }
};

TEST_F(HlavneOknoTerminy, TheLineCountsAfterConnectingOpensTheOverdueByKeysAndCountsAgainWhenTheListCloses)
{
    // Overdue: complaint 1 by its expected date and complaint 2 by the legal limit (45 days old).
    // Complaint 3 is in time, and job 1 is overdue.
    complaint(1, 0, 0, 5, 2);
    complaint(2, 5, 0, 45, -5);
    complaint(3, 0, 0, 5, -5);
    job(1, 0, 0, 10, 1);
    auto main = openMain();
    ASSERT_TRUE(main->lblPoTermine->isVisible());
    EXPECT_EQ(main->lblPoTermine->PlainText(), u"Po termíne: reklamácie 2, servis 1"_s);

    expect<TfrmEReklamacie>([&](TfrmEReklamacie& list) {
        // The main window hides while the list is open. The list comes up with the overdue filter
        // already on.
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(list.eLenPoTermine->isChecked());
        EXPECT_EQ(keys(list), (QList<qint64>{1, 2}));
        // Settled meanwhile, by this workstation or another.
        exec(u"update reklamacie set stav=3 where jedin=1"_s);
        key(Qt::Key_Escape);
    });
    // R opens the overdue complaints, as a click on their count does.
    QTest::keyClick(main.get(), Qt::Key_R);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->lblPoTermine->PlainText(), u"Po termíne: reklamácie 1, servis 1"_s);

    expect<TfrmEServis>([&](TfrmEServis& list) {
        EXPECT_EQ(keys(list), QList<qint64>{1});
        exec(u"update servis set vratene_zakaznikovi=1 where jedin=1"_s);
        // This clears the last overdue job and the last overdue complaint, so after the list
        // closes nothing is counted and the line hides.
        exec(u"update reklamacie set vratene_zakaznikovi=1 where jedin=2"_s);
        key(Qt::Key_Escape);
    });
    QTest::keyClick(main.get(), Qt::Key_S);
    EXPECT_FALSE(main->lblPoTermine->isVisible()) << "nothing overdue: no line";
    // With nothing overdue the keys open nothing.
    QTest::keyClick(main.get(), Qt::Key_R);
    QTest::keyClick(main.get(), Qt::Key_S);
    EXPECT_TRUE(presenter.empty());
}

TEST_F(HlavneOknoTerminy, AWorkstationWithoutTheComplaintsRightCountsOnlyService)
{
    complaint(1, 0, 0, 5, 2);
    job(1, 0, 0, 10, 1);
    // The access row for this computer grants only the service right, so the complaint count shows
    // 0 even though complaint 1 is overdue.
    exec(u"insert into pristupy (jedin, computer_name, servis_select) values (1, '%1', 1)"_s.arg(
        platform::computerName()));
    auto main = openMain();
    EXPECT_EQ(main->lblPoTermine->PlainText(), u"Po termíne: reklamácie 0, servis 1"_s);
    // The key of a count of nothing opens nothing; a link to a list the
    // workstation may not open is refused like its button.
    QTest::keyClick(main.get(), Qt::Key_R);
    EXPECT_TRUE(presenter.empty());
    // Opening the complaints through the line's link by the button's name is refused with one
    // message, and the main window stays up.
    main->lblPoTermine->Open(u"btnReklamacie"_s);
    EXPECT_EQ(presenter.count(), 1);
    EXPECT_TRUE(main->isVisible());
}

} // namespace

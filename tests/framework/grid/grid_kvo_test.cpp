/*
 * Tests the database grid. It covers how the grid builds ORDER BY items from its columns, how it
 * marks rows and turns the marks into an IN condition, and how it answers keys, title clicks, the
 * wheel and find. It also covers how it fits and aligns column widths, colours rows and stores
 * column order per user. The fixture puts a FixedArrowGrid in a 700 × 400 window over the
 * fixture's data set and counts OnDisplayGrid calls. Active title indices count from 1, with 0
 * meaning no sort column, while Column, GetColumnIndex and cell-style columns count from 0. The
 * ColumnFit tests call the width functions directly with fixed font metrics.
 */
#include "framework/grid/column_fit.h"
#include "framework/grid/db_grid_kvo.h"
#include "framework/grid/find_window.h"
#include "tests/framework/grid/grid_fixture.h"
#include "tests/support/recording_presenter.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

using gridtest::DbFixture;
using platform::UserStore;

namespace {

// The grid with the scroll-arrow width of the classic desktop.
class FixedArrowGrid : public TDbGridKvo {
public:
    using TDbGridKvo::TDbGridKvo;

protected:
    // A fixed 17 keeps the width arithmetic in the alignment and fit tests from depending on the
    // platform style.
    int ScrollArrowWidth() const override { return 17; }
};

class KvoTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        window.resize(700, 400);
        grid = new FixedArrowGrid(&window);
        // The object name is part of the column-position key and of each stored entry name, as in
        // gr1.Column[0].FieldName.
        grid->setObjectName(QStringLiteral("gr1"));
        grid->setGeometry(0, 0, 700, 400);
        grid->setDataSet(&ds);
        // The counter shows how many times a key, click or call caused the grid to display its
        // data again.
        grid->OnDisplayGrid = [this](TDbGridKvo*) { ++displays; };
    }

    void addColumns()
    {
        // The fourth argument is the column's OrderBy expression, which is the text used in the
        // ORDER BY items.
        grid->AddColumn(QStringLiteral("JEDIN"), QStringLiteral("Číslo"), 60, QStringLiteral("a.jedin"));
        grid->AddColumn(QStringLiteral("NAZOV"), QStringLiteral("Názov"), 120, QStringLiteral("a.nazov"));
        grid->AddColumn(QStringLiteral("DATUM"), QStringLiteral("Dátum"), 80, QStringLiteral("a.datum"));
    }

    // Field names in the current display order, which changes when columns are moved or positions
    // are loaded.
    QStringList fieldOrder() const
    {
        QStringList names;
        for (int i = 0; i < grid->ColumnCount(); ++i)
            names << grid->Column(i)->FieldName;
        return names;
    }

    QWidget window;
    FixedArrowGrid* grid = nullptr;
    int displays = 0;
};

} // namespace

TEST(KvoOrderBy, TheExampleListAndItsItems)
{
    TDbGridKvo grid;
    grid.AddColumn(QStringLiteral("DATUM"), {}, 64, QStringLiteral("a.datum"));
    grid.AddColumn(QStringLiteral("JEDIN"), {}, 64, QStringLiteral("a.jedin"));
    grid.AddColumn(QStringLiteral("TYP"), {}, 64, QStringLiteral("a.typ"));
    // Title 3 is TYP, so its item comes first and the other columns follow in column order. Each
    // item gets a space before the direction, which gives the double spaces.
    grid.SetActiveTitleIndex(3);
    EXPECT_EQ(grid.GetOrderStringFromColumnsWithoutDirection(QStringLiteral(" DESC")),
              QStringLiteral("a.typ  DESC,a.datum  DESC,a.jedin  DESC"));

    struct Case {
        const char* orderBy;
        TCollateOption collate;
        TOrderSets order;
        TNullsPosition nulls;
        const char* direction;
        const char* item;
    };
    // Each case sets up column 2 and checks its single item. The OrderBy text is trimmed, then the
    // collation, the passed direction and the nulls position are appended. osNone, or an OrderBy
    // that is only blanks, gives an empty item whatever else is set.
    const Case cases[] = {
        {" b.nazov_uplny ", coPXW_CSY, osASC, npNullsLast, " ASC", "b.nazov_uplny collate PXW_CSY  ASC nulls last "},
        {"a.typ", coWin1250, osDESC, npNullsFirst, "", "a.typ collate Win1250 nulls first "},
        {"a.typ", coNoCollate, osNone, npDefault, " DESC", ""},
        {"   ", coPXW_CSY, osASC, npNullsLast, " DESC", ""},
    };
    for (const Case& c : cases) {
        TKvoColumn* column = grid.Column(2);
        column->OrderBy = QString::fromLatin1(c.orderBy);
        column->CollateBy = c.collate;
        column->Order = c.order;
        column->NullsPosition = c.nulls;
        // The direction appended is the one passed, not the column's Order: the osDESC case passed
        // an empty string gets no DESC.
        EXPECT_EQ(grid.GetOrderStringFromColumnWithoutDirection(2, QString::fromLatin1(c.direction)),
                  QString::fromLatin1(c.item))
            << c.orderBy;
    }
    // Index 3 is past the last column and gives an empty item.
    EXPECT_EQ(grid.GetOrderStringFromColumnWithoutDirection(3, QString()), QString());
}

TEST(KvoOrderBy, ANoneColumnNeverSortsEvenWhenActive)
{
    TDbGridKvo grid;
    grid.AddColumn(QStringLiteral("DATUM"), {}, 64, QStringLiteral("a.datum"));
    grid.AddColumn(QStringLiteral("POZN"), {}, 64, QStringLiteral("a.pozn"))->Order = osNone;
    grid.AddColumn(QStringLiteral("TYP"), {}, 64, QStringLiteral("a.typ"))->Order = osDESC;
    // Title 2 is POZN, which is osNone, so nothing is moved to the front and POZN is left out. TYP
    // takes the passed ASC although its own Order is osDESC, and with an empty direction the items
    // are joined with bare commas.
    grid.SetActiveTitleIndex(2);
    EXPECT_EQ(grid.GetOrderStringFromColumnsWithoutDirection(QStringLiteral(" ASC")),
              QStringLiteral("a.datum  ASC,a.typ  ASC"));
    EXPECT_EQ(grid.GetOrderStringFromColumnsWithoutDirection(QString()), QStringLiteral("a.datum,a.typ"));
}

TEST_F(KvoTest, CheckedArrayStopsAbove1400Marks)
{
    // The presenter captures the messages the grid shows, so they can be counted and read.
    testsupport::RecordingPresenter messages;
    insertMany(1401);
    int newlyMarked = 0;
    grid->OnCheckRow = [&](TDbGridOrvil*) { ++newlyMarked; };
    // Descending order makes the IN list follow the marking order 1400, 1399 and so on down to 1.
    open(QStringLiteral("select jedin from t where jedin <= 1400 order by jedin desc"));
    // CheckVisible marks every row of the result and raises OnCheckRow once for each row it newly
    // marks.
    grid->CheckVisible();
    ASSERT_EQ(grid->GetCheckedCount(), 1400);
    EXPECT_EQ(newlyMarked, 1400);
    const QString condition = grid->CheckedArray(QStringLiteral("a."));
    EXPECT_TRUE(condition.startsWith(QStringLiteral(" a.jedin in (1400,1399,"))) << condition.left(40).toStdString();
    EXPECT_TRUE(condition.endsWith(QStringLiteral(",2,1)")));
    EXPECT_TRUE(messages.empty());

    // The second query adds jedin 1401. Rows already marked raise no event, so the event count
    // becomes 1401 and the marks exceed the limit.
    open(QStringLiteral("select jedin from t order by jedin"));
    grid->CheckVisible();
    EXPECT_EQ(newlyMarked, 1401) << "only the row not yet marked is marked again";
    // Above 1400 marks CheckedArray returns an empty condition and shows one message, so the
    // caller filters by nothing.
    EXPECT_EQ(grid->CheckedArray(QStringLiteral("a.")), QString());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Nie je možné označiť viac ako 1400 záznamov!\r\n"
                                                   "Filtrovanie označených nebolo akceptované."));

    // With checking disabled the condition is empty as well.
    grid->setCheckEnabled(false);
    EXPECT_EQ(grid->CheckedArray(QStringLiteral("a.")), QString());
}

TEST_F(KvoTest, AFirstScreenFetchesOneChunkAndMarkAllFetchesTheRest)
{
    insertMany(5000);
    addColumns();
    window.show();
    open(QStringLiteral("select jedin, nazov, datum from t order by jedin"));
    // Processing events lets the grid paint. The first screen should need no more than two chunks,
    // yet show more than five rows.
    QApplication::processEvents();
    EXPECT_LE(ds.fetchedCount(), 2 * ds.chunkSize());
    EXPECT_GT(grid->model()->rowCount(), 5);
    ds.moveTo(3);

    // Keypad plus marks every record. The grid fetches all 5000 rows to do it, its model row count
    // follows, and the current record stays at 3.
    QTest::keyClick(grid, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(grid->GetCheckedCount(), 5000);
    EXPECT_EQ(ds.fetchedCount(), 5000);
    EXPECT_EQ(grid->model()->rowCount(), 5000);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(grid->RowCount(), 5000);
}

TEST_F(KvoTest, CtrlEndGoesToTheLastRecordNotTheLastFetched)
{
    insertMany(5000);
    addColumns();
    window.show();
    open(QStringLiteral("select jedin, nazov, datum from t order by jedin"));
    QApplication::processEvents();
    ASSERT_LT(ds.fetchedCount(), 5000);
    grid->setFocus();
    // Ctrl+End fetches the remaining chunks and moves to the last record, index 4999, whose key is
    // 5000.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ds.recNo(), 4999);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("JEDIN")).asInteger(), 5000);
}

TEST_F(KvoTest, MarkingKeys)
{
    insertMany(5);
    addColumns();
    int events = 0;
    grid->OnCheckRow = [&](TDbGridOrvil*) { ++events; };
    window.show();
    open(QStringLiteral("select jedin, nazov, datum from t order by jedin"));

    // Space and Insert each mark the current row and move one record down, so two marks leave the
    // record at 2 and raise two events.
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_TRUE(grid->IsChecked(1));
    EXPECT_TRUE(grid->IsChecked(2));
    EXPECT_EQ(ds.recNo(), 2) << "each mark moves on";
    EXPECT_EQ(events, 2);

    // Keypad minus clears every mark and raises a single event.
    QTest::keyClick(grid, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(grid->GetCheckedCount(), 0);
    EXPECT_EQ(events, 3);

    QTest::keyClick(grid, Qt::Key_Space);
    // Ctrl with keypad minus also leaves no marks. The Space before it makes the fourth event and
    // this key the fifth.
    QTest::keyClick(grid, Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_EQ(grid->GetCheckedCount(), 0);
    EXPECT_EQ(events, 5);
}

TEST_F(KvoTest, CtrlArrowsChooseTheSortColumnAndCtrlShiftArrowsMoveIt)
{
    addColumns();
    window.show();
    open(QStringLiteral("select jedin, nazov, datum from t"));
    grid->SetActiveTitleIndex(1);
    QList<int> keysSeen;
    // Records each key the handler receives, except bare Ctrl and Shift presses.
    grid->OnKeyDown = [&](TDbGridKvo*, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Control && key != Qt::Key_Shift)
            keysSeen << key;
    };

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int active;
        int displays;
        const char* order;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Ctrl+arrow moves the sort column by one title. Ctrl+Shift+arrow moves the sort column itself
    // one place, and the sort follows it. At either end nothing changes and the grid does not
    // redisplay. Each real change redisplays once. Ctrl+Left from title 1 reaches 0, no sort
    // column, and after that Ctrl+Shift has nothing to move.
    const Step steps[] = {
        {Qt::Key_Right, ctrl, 2, 1, "JEDIN NAZOV DATUM"},
        {Qt::Key_Right, ctrl, 3, 2, "JEDIN NAZOV DATUM"},
        {Qt::Key_Right, ctrl, 3, 2, "JEDIN NAZOV DATUM"},  // last column already
        {Qt::Key_Left, ctrlShift, 2, 3, "JEDIN DATUM NAZOV"},
        {Qt::Key_Left, ctrlShift, 1, 4, "DATUM JEDIN NAZOV"},
        {Qt::Key_Left, ctrlShift, 1, 4, "DATUM JEDIN NAZOV"},  // first place already
        {Qt::Key_Right, ctrlShift, 2, 5, "JEDIN DATUM NAZOV"},
        {Qt::Key_Left, ctrl, 1, 6, "JEDIN DATUM NAZOV"},
        {Qt::Key_Left, ctrl, 0, 7, "JEDIN DATUM NAZOV"},   // no sort column
        {Qt::Key_Left, ctrl, 0, 7, "JEDIN DATUM NAZOV"},   // nothing more
        {Qt::Key_Right, ctrlShift, 0, 7, "JEDIN DATUM NAZOV"},
    };
    for (const Step& s : steps) {
        QTest::keyClick(grid, s.key, s.mods);
        SCOPED_TRACE(testing::Message() << "after " << (s.key == Qt::Key_Left ? "Left" : "Right") << " to " << s.active);
        EXPECT_EQ(grid->activeTitleIndex(), s.active);
        EXPECT_EQ(displays, s.displays);
        EXPECT_EQ(fieldOrder().join(QLatin1Char(' ')), QString::fromLatin1(s.order));
    }
    // Each of the eleven presses reaches OnKeyDown with the key already set to 0, including the
    // ones that changed nothing.
    EXPECT_EQ(keysSeen, QList<int>(std::size(steps), 0)) << "the window sees the keys consumed";
}

TEST_F(KvoTest, TitleClickSortsOnlyWhenTheColumnChanges)
{
    addColumns();
    window.show();
    grid->SetActiveTitleIndex(1);
    // Clicking the title that is already active does nothing. Clicking another title makes it
    // active and redisplays once.
    grid->TitleMousePressed(1);
    EXPECT_EQ(displays, 0);
    grid->TitleMousePressed(3);
    EXPECT_EQ(displays, 1);
    EXPECT_EQ(grid->activeTitleIndex(), 3);
}

TEST_F(KvoTest, FindChecksInOrderAndOpensThePageOfTheFieldType)
{
    testsupport::RecordingPresenter messages;
    insert({{1, "Adam", "2024-01-02", "1.5", nullptr}});
    addColumns();
    grid->AddColumn(QStringLiteral("SUMA"), QStringLiteral("Suma"), 60);
    grid->AddColumn(QStringLiteral("CENA"), QStringLiteral("Cena"), 60);
    QStringList opened;
    // The runner stands in for the modal run of the find window and records the page and title it
    // would have shown.
    TDbGridKvo::setFindWindowRunner([&](TfrmDBGridKvoFind& w) {
        opened << (w.page() == TfrmDBGridKvoFind::TextPage ? QStringLiteral("text ") : QStringLiteral("date "))
                + w.windowTitle();
        return 0;
    });
    auto lastMessage = [&] { return messages.empty() ? QString() : messages.last().text; };

    // Find checks three things in order: that a sort column is chosen, that the grid is visible,
    // and that data is open. Each failure shows its own message and opens no window.
    grid->SetActiveTitleIndex(0);
    grid->Find();
    EXPECT_EQ(lastMessage(), QStringLiteral("Nie je zvolený žiadny stĺpec, nie je možné vyhľadávať."));
    grid->SetActiveTitleIndex(2);
    grid->Find();
    EXPECT_EQ(lastMessage(), QStringLiteral("Grid nie je viditeľný, vyhľadávanie sa neprevedie."));
    window.show();
    grid->Find();
    EXPECT_EQ(lastMessage(), QStringLiteral("Nie sú zobrazené žiadne údaje, nie je v čom vyhľadávať."));

    open(QStringLiteral("select jedin, nazov, datum, suma, cena from t"));
    messages.clear();
    // Titles 1 to 4 open the text page for the integer, varchar and numeric columns and the date
    // page for the date column.
    for (int active : {1, 2, 3, 4}) {
        grid->SetActiveTitleIndex(active);
        grid->Find();
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("text Vyhľadávanie podľa Číslo..."),
                                   QStringLiteral("text Vyhľadávanie podľa Názov..."),
                                   QStringLiteral("date Vyhľadávanie podľa Dátum..."),
                                   QStringLiteral("text Vyhľadávanie podľa Suma...")}));
    // A floating-point column by its text, a stamp by the day: every column can be searched.
    opened.clear();
    // Title 5 is CENA, a double precision column, which gets the text page; a DATUM cast to a
    // timestamp gets the date page.
    grid->SetActiveTitleIndex(5);
    grid->Find();
    open(QStringLiteral("select jedin, nazov, cast(datum as timestamp) as datum, suma, cena from t"));
    grid->SetActiveTitleIndex(3);
    grid->Find();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("text Vyhľadávanie podľa Cena..."),
                                   QStringLiteral("date Vyhľadávanie podľa Dátum...")}));

    bool greenDuringExternal = false;
    // Column 0 is set to FindExternal. A letter typed on title 1 then calls OnFindExternal instead
    // of opening a window. colorSelectedRow is on during that call and off after it.
    grid->Column(0)->FindExternal = true;
    grid->OnFindExternal = [&](TDbGridKvo* g) { greenDuringExternal = g->colorSelectedRow(); };
    grid->SetActiveTitleIndex(1);
    opened.clear();
    QTest::keyClick(grid, Qt::Key_V);
    EXPECT_TRUE(greenDuringExternal);
    EXPECT_FALSE(grid->colorSelectedRow());
    EXPECT_TRUE(opened.isEmpty());
    // Clearing the runner keeps later tests from inheriting it.
    TDbGridKvo::setFindWindowRunner(nullptr);
}

TEST_F(KvoTest, AlignColumnsToGridWidth)
{
    insertMany(1);
    window.show();
    open(QStringLiteral("select jedin, nazov, datum from t"));
    grid->resize(1000, 300);
    addColumns();
    struct Case {
        int width;
        int expected;
    };
    // 3 x 200 on 1000 grows by (1000 - 17 - 600 - 22) div 3 = 120; 3 x 400
    // shrinks by (1200 + 17 + 22 - 1000) div 3 = 79; 3 x 320 leaves 1 pixel
    // short, which is left alone.
    for (const Case& c : {Case{200, 320}, Case{400, 321}, Case{321, 321}, Case{320, 320}}) {
        for (int i = 0; i < 3; ++i)
            grid->Column(i)->Width = c.width;
        // Width is set on the columns directly, so ColumnsChanged is called before aligning.
        // columnWidth(0) then checks that the view shows the aligned width.
        grid->ColumnsChanged();
        grid->AlignColumnsToGridWidth();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(grid->Column(i)->Width, c.expected) << "from " << c.width;
        EXPECT_EQ(grid->columnWidth(0), c.expected);
    }

    // A column without a field does not count, and only the first n columns change.
    grid->AddColumn(QStringLiteral("NIC"), QStringLiteral("Nič"), 50);
    grid->Column(3)->Width = 50;
    for (int i = 0; i < 3; ++i)
        grid->Column(i)->Width = 200;
    grid->AlignColumnsToGridWidth();
    EXPECT_EQ(grid->Column(0)->Width, 320);
    EXPECT_EQ(grid->Column(3)->Width, 50);
}

TEST(ColumnFit, TitleAndUsualTextWithinTheCap)
{
    // Fixed fonts make the expected widths computable here: a cell needs its text's advance plus
    // 8, and a title needs its bold advance plus 14.
    QFont cellFont(QStringLiteral("DejaVu Sans"), 9);
    QFont titleFont = cellFont;
    titleFont.setBold(true);
    const framework::ColumnFitMetrics m{QFontMetrics(cellFont), QFontMetrics(titleFont)};
    const auto cell = [&](const QString& t) { return m.cells.horizontalAdvance(t) + 8; };
    const auto title = [&](const QString& t) { return m.titles.horizontalAdvance(t) + 14; };
    // Nine equal names plus longName make ten texts. Dropping the longest tenth leaves the usual
    // name as the widest.
    QStringList tenNames;
    for (int i = 0; i < 9; ++i)
        tenNames << QStringLiteral("Kováč Peter");
    const QString longName = QStringLiteral("Výpočtová technika Ružomberok, 093 832 835, vypoctova@example.sk, Ružomberok");
    struct Case {
        const char* name;
        QString caption;
        QStringList texts;
        int expected;
    } cases[] = {
        {"four digits under a wider title", QStringLiteral("Číslo"), {QStringLiteral("1234"), QStringLiteral("7")},
         title(QStringLiteral("Číslo"))},
        {"a stamp wider than its title", QStringLiteral("Dátum"), {QStringLiteral("11.12.2026 - 10:06:31")},
         cell(QStringLiteral("11.12.2026 - 10:06:31"))},
        {"the longest tenth does not count", QStringLiteral("Zákazník"), tenNames + QStringList{longName},
         cell(QStringLiteral("Kováč Peter"))},
        {"a text wider than the cap is cut", QStringLiteral("Zákazník"), {longName, longName},
         m.cells.averageCharWidth() * framework::kMaxFitChars + 8},
        {"no rows: the title", QStringLiteral("Stav reklamácie"), {}, title(QStringLiteral("Stav reklamácie"))},
        {"empty title and cells: still a column", QString(), {QString()}, 24},
    };
    // 1234 is narrower than the bold title, so the title wins, while the stamp is wider than its
    // title. A text longer than kMaxFitChars average characters is cut to that many plus 8. No
    // rows gives the title's width, and an empty title over an empty cell still gives 24.
    for (const Case& c : cases)
        EXPECT_EQ(framework::FitColumnWidth(m, c.caption, c.texts), c.expected) << c.name;
}

TEST(ColumnFit, SpareWidthGoesWhereTextIsCutAndIsTakenWhereMostIs)
{
    struct Grow {
        const char* name;
        std::vector<int> widths, fits, wants;
        int extra;
        std::vector<int> expected;
    } grows[] = {
        {"all to the one cut", {50, 300, 90}, {50, 300, 90}, {50, 500, 90}, 120, {50, 420, 90}},
        {"shared by what they lack", {50, 100, 100}, {50, 100, 100}, {50, 400, 200}, 100, {50, 175, 125}},
        {"the rest alike once all fit", {50, 300, 90}, {50, 300, 90}, {50, 330, 90}, 90, {70, 350, 110}},
        {"back to the fit first", {20, 100, 30}, {50, 200, 90}, {50, 500, 90}, 100, {35, 154, 61}},
        {"nothing to share", {50, 300}, {50, 300}, {50, 500}, 0, {50, 300}},
    };
    // In the second case the columns lack 0, 300 and 100 of what they want, so the 100 spare
    // pixels go 75 and 25, giving 175 and 125. In the third case only 30 is lacking, so the
    // remaining 60 goes 20 to each column. In the fourth, columns below their fit are raised
    // toward it first, gaining 15, 54 and 31 against shortfalls of 30, 100 and 60.
    for (const Grow& g : grows)
        EXPECT_EQ(framework::GrowToWants(g.widths, g.fits, g.wants, g.extra), g.expected) << g.name;
    struct Shrink {
        const char* name;
        std::vector<int> widths;
        int over;
        std::vector<int> expected;
    } shrinks[] = {
        {"the wide column gives it all", {40, 400, 60}, 100, {40, 300, 60}},
        {"two wide ones down to one level", {40, 300, 250, 60}, 150, {40, 200, 200, 60}},
        {"a pixel left over", {40, 300, 250, 60}, 149, {40, 201, 200, 60}},
        {"never below the least", {12, 20}, 30, {10, 10}},
    };
    // With a least width of 10, taking 150 from 300 and 250 first cuts 300 to 250, then both by 50
    // to 200. With 149 the odd pixel stays on the first column, which ends at 201. The widths {12,
    // 20} can give up only down to 10 and 10.
    for (const Shrink& s : shrinks)
        EXPECT_EQ(framework::ShrinkWidest(s.widths, s.over, 10), s.expected) << s.name;
}

TEST_F(KvoTest, TheFirstResultWithRowsFitsTheColumnsOnce)
{
    insertMany(11);
    db.exec(QStringLiteral("update t set nazov='Reklamácia u dodávateľa' where jedin=2"));
    db.exec(QStringLiteral("update t set nazov='Výpočtová technika Ružomberok, Považská' where jedin=3"));
    // FitColumnsToContent sets the column widths from their content on the first result that has
    // rows.
    grid->FitColumnsToContent = true;
    // The display handler closes and reopens the query.
    grid->OnDisplayGrid = [this](TDbGridKvo*) {
        ds.close();
        open(QStringLiteral("select jedin, nazov, datum from t order by jedin"));
    };
    addColumns();
    grid->Column(0)->Width = 300;  // a first guess far too wide for two digits
    grid->Column(1)->Width = 40;   // and one far too narrow
    grid->ColumnsChanged();
    window.show();
    grid->resize(420, 300);
    grid->DisplayGrid();
    const QFontMetrics cells(grid->font());
    const int number = grid->Column(0)->Width, name = grid->Column(1)->Width, date = grid->Column(2)->Width;
    // The name column gets the room, the number and the date keep their fit.
    EXPECT_LT(number, 60);
    EXPECT_GE(name, cells.horizontalAdvance(QStringLiteral("Reklamácia u dodávateľa")) + 8);
    EXPECT_LT(date, cells.horizontalAdvance(QStringLiteral("01.01.2020")) * 2);
    // The three widths should add up to 420 - 17 - 22 = 381 pixels, within 2.
    EXPECT_NEAR(number + name + date, 420 - 17 - 22, 2) << "the grid's width used";

    // Too narrow for every fit: the name gives the width up. A moment at a
    // tiny width (a window not laid out yet) leaves no trace: back at the
    // same width the number and the date are whole again, not cut alike.
    grid->resize(250, 300);
    const int narrowNumber = grid->Column(0)->Width, narrowDate = grid->Column(2)->Width;
    EXPECT_LT(grid->Column(1)->Width, name);
    grid->resize(100, 300);
    grid->resize(250, 300);
    EXPECT_EQ(grid->Column(0)->Width, narrowNumber);
    EXPECT_EQ(grid->Column(2)->Width, narrowDate);

    // Later results keep the widths the user set.
    grid->Column(0)->Width = 200;
    grid->ColumnsChanged();
    grid->DisplayGrid();
    // After the user's 200, ColumnsChanged and a new DisplayGrid, the fit is not applied again, so
    // column 0 stays wider than the date.
    EXPECT_GT(grid->Column(0)->Width, grid->Column(2)->Width);
}

TEST_F(KvoTest, DisplayGridAlwaysRestoresTheCursor)
{
    testsupport::RecordingPresenter messages;
    grid->OnDisplayGrid = nullptr;
    // With no handler, DisplayGrid shows one message and still clears the override cursor.
    grid->DisplayGrid();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Missing OnDisplay event code."));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    grid->OnDisplayGrid = [](TDbGridKvo*) { throw std::runtime_error("database gone"); };
    // The handler's exception passes out of DisplayGrid, and the cursor is still restored.
    EXPECT_THROW(grid->DisplayGrid(), std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(KvoTest, ColumnPositionsRestoreUpToTheFirstUnknownName)
{
    addColumns();
    grid->AddColumn(QStringLiteral("SUMA"), QStringLiteral("Suma"), 60);
    // The key ends with QWidget, the window's class, followed by gr1, the grid's name.
    const QString key = grid->ColumnsPositionKey();
    EXPECT_EQ(key, QStringLiteral("Software\\framework_grid_tests\\QWidgetgr1"));
    // suma matches SUMA despite its case, and DATUM comes next. ZRUSENY is unknown, so loading
    // stops there and the JEDIN stored after it is ignored. The columns not placed, JEDIN and
    // NAZOV, follow in their earlier order.
    const QStringList stored{QStringLiteral("suma"), QStringLiteral("DATUM"), QStringLiteral("ZRUSENY"),
                             QStringLiteral("JEDIN")};
    for (int i = 0; i < stored.size(); ++i)
        UserStore::setValue(key, QStringLiteral("gr1.Column[%1].FieldName").arg(i), stored[i]);

    grid->LoadColumnsPosition();
    EXPECT_EQ(fieldOrder(), (QStringList{QStringLiteral("SUMA"), QStringLiteral("DATUM"), QStringLiteral("JEDIN"),
                                         QStringLiteral("NAZOV")}));

    // Moving NAZOV from place 3 to 0 gives NAZOV, SUMA, DATUM, JEDIN, which Save writes as entries
    // 0 to 3.
    grid->MoveColumn(3, 0);
    grid->SaveColumnsPosition();
    EXPECT_EQ(UserStore::value(key, QStringLiteral("gr1.Column[0].FieldName")).toString(), QStringLiteral("NAZOV"));
    EXPECT_EQ(UserStore::value(key, QStringLiteral("gr1.Column[3].FieldName")).toString(), QStringLiteral("JEDIN"));

    testsupport::RecordingPresenter messages;
    // DeleteColumnsPosition asks first: mrNo keeps the entries. After mrYes each entry reads back
    // as an empty string, not the ? default.
    messages.answer(mrNo);
    grid->DeleteColumnsPosition();
    EXPECT_EQ(UserStore::value(key, QStringLiteral("gr1.Column[0].FieldName")).toString(), QStringLiteral("NAZOV"));
    messages.answer(mrYes);
    grid->DeleteColumnsPosition();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(UserStore::value(key, QStringLiteral("gr1.Column[%1].FieldName").arg(i), QStringLiteral("?")).toString(),
                  QString());
}

TEST_F(KvoTest, CopiedRowsShowBlobsAsBlob)
{
    insert({{1, "Nový", nullptr, "12.5", "poznámka"}, {2, "Starý", nullptr, nullptr, nullptr}});
    grid->AddColumn(QStringLiteral("JEDIN"));
    grid->AddColumn(QStringLiteral("NAZOV"));
    grid->AddColumn(QStringLiteral("POZN"));
    grid->AddColumn(QStringLiteral("SUMA"));
    open(QStringLiteral("select jedin, nazov, pozn, suma from t order by jedin"));
    // RowText joins the current row's cells with tabs and ends the row with CRLF. Blob columns
    // show (BLOB) even when null, as row 2 does, and a null SUMA is empty.
    EXPECT_EQ(grid->RowText(), QStringLiteral("1\tNový\t(BLOB)\t12,50\r\n"));
    EXPECT_EQ(grid->GridText(), QStringLiteral("1\tNový\t(BLOB)\t12,50\r\n2\tStarý\t(BLOB)\t\r\n"));
    grid->CopyRowToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\tNový\t(BLOB)\t12,50\r\n"));
}

TEST_F(KvoTest, TheWheelMovesTheCurrentRecordOnlyUnderThePointer)
{
    insertMany(5);
    addColumns();
    window.show();
    open(QStringLiteral("select jedin, nazov, datum from t order by jedin"));
    // Sends a vertical wheel event at point (20, 20) of the viewport.
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(20, 20), grid->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    };
    // Before the pointer has entered the grid, the wheel does not move the record.
    wheel(-120);
    EXPECT_EQ(ds.recNo(), 0);
    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), grid->mapToGlobal(QPointF(20, 20)));
    // After the enter event each 120 units of downward wheel, a negative delta, moves one record:
    // -120 and -240 take record 0 to 3, and +120 brings it back to 2.
    QApplication::sendEvent(grid, &enter);
    wheel(-120);
    wheel(-240);
    EXPECT_EQ(ds.recNo(), 3);
    wheel(120);
    EXPECT_EQ(ds.recNo(), 2);
}

TEST_F(KvoTest, RowColoursInTheirOrder)
{
    insertMany(4);
    addColumns();
    window.show();
    open(QStringLiteral("select jedin, nazov, datum from t order by jedin"));
    grid->clearFocus();
    ASSERT_FALSE(grid->hasFocus());
    ds.moveTo(1);
    // Returns the background GetCellStyle picks for a cell; the column defaults to 1.
    auto background = [&](int row, int column = 1) {
        TCellStyle style;
        grid->GetCellStyle(row, column, style);
        return style.background;
    };
    const QColor odd(230, 251, 255), even(254, 255, 230), yellow(255, 255, 0), red(255, 0, 0), green(0, 255, 0);
    // Rows alternate the two stripe colours starting at row 0, and the selected row keeps its
    // stripe while the grid lacks focus.
    EXPECT_EQ(background(0), odd);
    EXPECT_EQ(background(1), even) << "the selected row of a grid without focus";

    // With SetOznacNaCerveno(true), red goes to the selected row while nothing is marked, and to
    // the marked rows once something is. Set back to false, marked rows show yellow.
    grid->SetOznacNaCerveno(true);
    EXPECT_EQ(background(1), red) << "nothing marked: the selected row";
    EXPECT_EQ(background(0), odd);

    ds.moveTo(2);
    grid->CheckRow();
    ds.moveTo(1);
    EXPECT_EQ(background(2), red) << "something marked: the marked rows";
    EXPECT_EQ(background(1), even);
    grid->SetOznacNaCerveno(false);
    EXPECT_EQ(background(2), yellow);

    grid->SetActiveTitleIndex(2);
    // colorSelectedRow paints green only in the sort column's cell of the selected row: title 2 is
    // cell column 1, and column 0 keeps its stripe.
    grid->setColorSelectedRow(true);
    EXPECT_EQ(background(1, 1), green);
    EXPECT_EQ(background(1, 0), even);
    // OnDrawColumnCell runs after the grid has chosen its colour, so it overrides even the stripe.
    grid->OnDrawColumnCell = [](TDbGridKvo*, int, int, TCellStyle& style) { style.background = Qt::blue; };
    EXPECT_EQ(background(0), QColor(Qt::blue)) << "the owner's painting comes last";
}

TEST_F(KvoTest, LoadingBuildsTheMenuAndTheTooltip)
{
    addColumns();
    grid->setTitle(QStringLiteral("Objednávky"));
    window.show();
    // The popup menu exists once the grid is shown. Items are compared as text|shortcut, with -
    // for separators.
    ASSERT_NE(grid->popupMenu(), nullptr);
    QStringList items;
    for (QAction* a : grid->popupMenu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
    EXPECT_EQ(items, (QStringList{
                         QStringLiteral("Kopírovať riadok do schránky|Ctrl+C"),
                         QStringLiteral("Kopírovať celý grid do schránky|Ctrl+Shift+C"),
                         QStringLiteral("-"),
                         QStringLiteral("Uloženie pozícií stĺpcov gridu|"),
                         QStringLiteral("Obnovenie pozícií stĺpcov gridu|"),
                         QStringLiteral("Vymazanie uložených pozícií stĺpcov gridu|"),
                         QStringLiteral("-"),
                         QStringLiteral("Vytlačenie obsahu gridu|"),
                         QStringLiteral("Vytlačenie obsahu datasetu|"),
                         QStringLiteral("Vytlačenie obsahu na dĺžku stránky|"),
                         QStringLiteral("Vytlačenie obsahu na šírku stránky|"),
                         QStringLiteral("-"),
                         QStringLiteral("Zarovnanie šírok stĺpcov gridu|"),
                         QStringLiteral("-"),
                     }));
    EXPECT_EQ(grid->toolTip(), QStringLiteral("Objednávky"));
    EXPECT_EQ(grid->quickPrintOrientation(), QPageLayout::Portrait);
    // Triggering action 10 switches quick printing to landscape and leaves action 9 unchecked.
    grid->popupMenu()->actions()[10]->trigger();
    EXPECT_EQ(grid->quickPrintOrientation(), QPageLayout::Landscape);
    EXPECT_FALSE(grid->popupMenu()->actions()[9]->isChecked());
}

TEST_F(KvoTest, ChangeTitleCaptionNamesAMissingColumn)
{
    testsupport::RecordingPresenter messages;
    addColumns();
    // The field is found after trimming spaces and without regard to case.
    grid->ChangeTitleCaption(QStringLiteral(" nazov "), QStringLiteral("Meno"));
    EXPECT_EQ(grid->Column(1)->TitleCaption, QStringLiteral("Meno"));
    EXPECT_TRUE(messages.empty());
    // An unknown name shows one message quoting it and changes no caption.
    grid->ChangeTitleCaption(QStringLiteral("mesto"), QStringLiteral("Mesto"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Column \"mesto\" not found. Unable to change Title.Caption."));
    // GetColumnIndex also ignores case, counts from 0 and returns -1 when nothing matches.
    EXPECT_EQ(grid->GetColumnIndex(QStringLiteral("datum")), 2);
    EXPECT_EQ(grid->GetColumnIndex(QStringLiteral("mesto")), -1);
}

/*
 * Exercises TDbGridOrvil against the fixture's dataset ds: marks kept per key value, the indicator
 * column's images and colours, locked columns, the active title, header mouse presses, decimal
 * entry and the key handlers. OrvilTest::SetUp binds the grid to ds with "jedin" as key field
 * before any test opens a query. Each test then fills table t with insertMany, adds columns and
 * opens a select. Marks are set with CheckRow on the current record and read either by row
 * (IsRowChecked) or by key (IsChecked), so several tests reopen with another order or filter to
 * show the marks stay with their keys. Checks on ds.recNo() show that operations which walk or
 * paint rows leave the current record where it was.
 */
#include "framework/grid/db_grid_orvil.h"
#include "tests/framework/grid/grid_fixture.h"
#include "tests/support/recording_presenter.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using framework::DataSetState;
using gridtest::DbFixture;

namespace {

class OrvilTest : public DbFixture {
protected:
    // The key field is set before the dataset and before any test enables marking, because
    // MarkingNeedsAKeyField shows that setCheckEnabled is refused on a grid without one.
    void SetUp() override
    {
        DbFixture::SetUp();
        grid.setKeyField(QStringLiteral("jedin"));
        grid.setDataSet(&ds);
        grid.resize(500, 300);
    }

    // Adds four columns, 60 + 120 + 80 + 80 = 340 pixels wide, one for each field of the full
    // select. LockingNeedsTwoColumnsLeftToScroll relies on there being exactly four.
    void addColumns()
    {
        grid.AddColumn(QStringLiteral("JEDIN"), QStringLiteral("Číslo"), 60);
        grid.AddColumn(QStringLiteral("NAZOV"), QStringLiteral("Názov"), 120);
        grid.AddColumn(QStringLiteral("DATUM"), QStringLiteral("Dátum"), 80);
        grid.AddColumn(QStringLiteral("SUMA"), QStringLiteral("Suma"), 80);
    }

    // ASSERT_TRUE inside a void helper ends only this helper on failure, not the calling test, so
    // callers check ds.recNo() where the position matters.
    void goToKey(int key) { ASSERT_TRUE(ds.locate(QStringLiteral("jedin"), key)); }

    // The colour the indicator column is painted with in a row.
    QColor indicatorColour(int row)
    {
        QHeaderView* indicator = grid.verticalHeader();
        const QImage image = indicator->grab().toImage();
        // Samples x = 3 at the vertical centre of the row's section in an offscreen grab of the
        // vertical header. A section starting at 40 with height 20 is sampled at (3, 50).
        return image.pixelColor(3, indicator->sectionViewportPosition(row) + indicator->sectionSize(row) / 2);
    }

    TDbGridOrvil grid;
};

} // namespace

TEST_F(OrvilTest, MarkBelongsToTheKeyAndFollowsTheRowAcrossARequery)
{
    insertMany(6);
    addColumns();
    grid.setCheckEnabled(true);
    grid.show();
    open(QStringLiteral("select jedin, nazov, datum, suma from t order by jedin"));
    goToKey(5);
    // In ascending order key 5 sits at position 4. After the descending reopen of six rows it sits
    // at position 1, so a mark found there proves it followed the key and not the position.
    ASSERT_EQ(ds.recNo(), 4);
    grid.CheckRow();
    ds.moveTo(0);

    open(QStringLiteral("select jedin, nazov, datum, suma from t order by jedin desc"));
    EXPECT_TRUE(grid.IsRowChecked(1)) << "key 5 is now the second row";
    EXPECT_FALSE(grid.IsRowChecked(4));
    // A marked row's indicator is painted in checkedColor and an unmarked one in fixedColor.
    EXPECT_EQ(indicatorColour(1), grid.checkedColor());
    EXPECT_EQ(indicatorColour(4), grid.fixedColor());
}

TEST_F(OrvilTest, UnCheckVisibleKeepsMarksOfKeysOutsideTheResult)
{
    insertMany(10);
    grid.setCheckEnabled(true);
    open(QStringLiteral("select jedin from t order by jedin"));
    goToKey(3);
    grid.CheckRow();
    goToKey(9);
    grid.CheckRow();

    // Key 9 falls outside this filtered result while key 3 is inside it, at position 2.
    open(QStringLiteral("select jedin from t where jedin <= 5 order by jedin"));
    ds.moveTo(2);
    // Only marks of keys in the current result are cleared. Key 9's mark survives, which leaves a
    // count of 1, and the walk over the rows ends back at record 2.
    grid.UnCheckVisible();
    EXPECT_TRUE(grid.IsChecked(9));
    EXPECT_FALSE(grid.IsChecked(3));
    EXPECT_EQ(grid.GetCheckedCount(), 1);
    EXPECT_EQ(ds.recNo(), 2) << "the walk returns to where it started";
}

TEST_F(OrvilTest, ChangingTheKeyTypeDropsEveryMark)
{
    insertMany(3);
    grid.setCheckEnabled(true);
    open(QStringLiteral("select jedin, nazov from t order by jedin"));
    // Marks the record that is current after the open, key 1.
    grid.CheckRow();
    ASSERT_EQ(grid.GetCheckedCount(), 1);
    grid.setKeyFieldType(kftString);
    // Changing the key type drops all marks. Switching back to kftInteger does not restore key 1's
    // mark.
    EXPECT_EQ(grid.GetCheckedCount(), 0);
    grid.setKeyFieldType(kftInteger);
    EXPECT_FALSE(grid.IsChecked(1));
}

TEST_F(OrvilTest, MarkingNeedsAKeyField)
{
    // Captures the messages the framework presents, so the refusal can be checked without a
    // dialog.
    testsupport::RecordingPresenter messages;
    TDbGridOrvil bare;
    bare.setCheckEnabled(true);
    // The bare grid has no key field, so enabling marking yields exactly one message, leaves
    // checkEnabled false and loads no indicator images.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Položka \"KeyField\" musí být definována"));
    EXPECT_FALSE(bare.checkEnabled());
    EXPECT_FALSE(bare.IndicatorImagesLoaded());
}

TEST_F(OrvilTest, IndicatorImageByCurrentRowStateAndMark)
{
    insertMany(3);
    grid.setCheckEnabled(true);
    open(QStringLiteral("select jedin, nazov from t order by jedin"));
    ASSERT_TRUE(grid.IndicatorImagesLoaded());
    goToKey(2);
    grid.CheckRow();
    ds.moveTo(0);

    // Row 1 (key 2) is marked.
    struct Case {
        int current;
        int row;
        bool signum;
        DataSetState state;
        // Expected image index, or -1 when the row gets no image.
        int image;
    };
    // Key 2 (row 1) is marked. A current row shows 0, 1 or 2 for Browse, Edit or Insert. A marked
    // row that is not current shows 3 only while signum is on. A row that is both current and
    // marked shows 4 in Browse and 5 in Edit. Row 2 is neither current nor marked, so it gets -1.
    const Case cases[] = {
        {0, 2, false, DataSetState::Browse, -1},
        {0, 0, false, DataSetState::Browse, 0},
        {0, 0, false, DataSetState::Edit, 1},
        {0, 0, false, DataSetState::Insert, 2},
        {0, 1, true, DataSetState::Browse, 3},
        {0, 1, false, DataSetState::Browse, -1},
        {1, 1, true, DataSetState::Browse, 4},
        {1, 1, true, DataSetState::Edit, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << " row " << c.row << " image " << c.image);
        grid.setCheckedSignum(c.signum);
        ds.moveTo(c.current);
        if (c.state == DataSetState::Edit)
            ds.edit();
        else if (c.state == DataSetState::Insert)
            ds.insert();
        EXPECT_EQ(grid.IndicatorImageIndex(c.row), c.image);
        // Returns ds to Browse, discarding an inserted record, so every case starts from the same
        // three rows.
        ds.cancel();
    }
}

TEST_F(OrvilTest, PaintingNeverMovesTheCurrentRecord)
{
    insertMany(300);
    addColumns();
    grid.setCheckEnabled(true);
    grid.setCheckedSignum(true);
    grid.setLockedCols(1);
    grid.show();
    open(QStringLiteral("select jedin, nazov, datum, suma from t order by jedin"));
    ds.moveTo(7);
    // Counts any change of the current record caused while the grid paints.
    QSignalSpy moved(&ds, &framework::DataSet::currentChanged);

    // Paints three times: at the top, after scrolling to the last rows, and after scrolling fully
    // right past the locked column.
    grid.grab();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    // Delivers the events queued by the scroll before the next grab.
    QApplication::processEvents();
    grid.grab();
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    grid.grab();

    EXPECT_EQ(ds.recNo(), 7);
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(OrvilTest, LockingNeedsTwoColumnsLeftToScroll)
{
    insertMany(2);
    addColumns();
    grid.show();
    open(QStringLiteral("select jedin, nazov, datum, suma from t order by jedin"));
    grid.setLockedCols(2);
    // Locked columns are painted in lockedColor.
    ASSERT_EQ(grid.LockedCount(), 2);
    EXPECT_EQ(grid.Column(1)->Color, grid.lockedColor());

    grid.setLockedCols(3);  // four columns minus one
    // Locking three of four columns would leave only one to scroll, so the request is ignored and
    // two stay locked.
    EXPECT_EQ(grid.LockedCount(), 2) << "nothing changes";

    grid.setLockedCols(1);
    EXPECT_EQ(grid.LockedCount(), 1);
    EXPECT_FALSE(grid.Column(1)->Color.has_value()) << "an unlocked column gets the grid's own colour back";
    EXPECT_EQ(grid.Column(0)->Color, grid.lockedColor());
}

TEST_F(OrvilTest, TheActiveTitleFollowsItsColumn)
{
    addColumns();
    grid.AddColumn(QStringLiteral("CENA"), QStringLiteral("Cena"), 60);
    grid.SetActiveTitleIndex(2);  // Názov
    grid.MoveColumn(1, 3);
    // The active title index runs one above the Column() index. Názov starts at Column(1) as index
    // 2, and after moving to Column(3) it is index 4.
    EXPECT_EQ(grid.activeTitleIndex(), 4);
    EXPECT_EQ(grid.Column(3)->FieldName, QStringLiteral("NAZOV"));
    EXPECT_EQ(grid.Column(3)->TitleColor, grid.activeTitleColor());

    // Another column moved across it: the title stays on its column.
    grid.MoveColumn(4, 0);
    // Moving CENA from Column(4) to the front shifts Názov to Column(4), so the index becomes 5.
    EXPECT_EQ(grid.activeTitleIndex(), 5);
    EXPECT_EQ(grid.Column(4)->FieldName, QStringLiteral("NAZOV"));
}

TEST_F(OrvilTest, APressNearAColumnBorderResizesInsteadOfClicking)
{
    addColumns();
    grid.setClickTitleEnabled(true);
    grid.SetActiveTitleIndex(1);
    grid.show();
    QHeaderView* titles = grid.horizontalHeader();
    // Right edge of section 1 (Názov) in header viewport coordinates.
    const int border = titles->sectionViewportPosition(1) + titles->sectionSize(1);
    const int y = titles->height() / 2;

    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, QPoint(border - 2, y));
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, QPoint(border - 2, y));
    // A press 2 pixels inside the border is taken as a resize grip, so the active title stays at
    // 1.
    EXPECT_EQ(grid.activeTitleIndex(), 1);

    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, QPoint(border - 30, y));
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, QPoint(border - 30, y));
    // A press 30 pixels inside the border is a click on Názov, which makes it active as index 2.
    EXPECT_EQ(grid.activeTitleIndex(), 2);
}

TEST_F(OrvilTest, ADotTypedInAFloatingPointCellBecomesTheLocaleSeparator)
{
    db.exec(QStringLiteral("insert into t (jedin) values (1)"));
    grid.AddColumn(QStringLiteral("CENA"), QStringLiteral("Cena"), 80);
    grid.show();
    open(QStringLiteral("select jedin, cena from t"));
    grid.setFocus();
    QTest::keyClick(&grid, '.');
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "typing opens the cell editor";
    // The first key both opens the editor and is typed into it. The expected comma assumes the
    // decimal separator in effect is a comma.
    EXPECT_EQ(editor->text(), QStringLiteral(","));
    QTest::keyClicks(editor, QStringLiteral("5."));
    // The dot is replaced inside the open editor too, so ".5." typed in total yields ",5,".
    EXPECT_EQ(editor->text(), QStringLiteral(",5,"));
}

TEST_F(OrvilTest, KeysReachTheWindowsEvents)
{
    insertMany(2);
    addColumns();
    grid.setReadOnly(true);
    QStringList fired;
    grid.OnClickEnter = [&](TDbGridOrvil*) { fired << QStringLiteral("enter"); };
    grid.OnClickEsc = [&](TDbGridOrvil*) { fired << QStringLiteral("esc"); };
    grid.OnClickIns = [&](TDbGridOrvil*) { fired << QStringLiteral("ins"); };
    grid.OnClickDel = [&](TDbGridOrvil*) { fired << QStringLiteral("del"); };
    grid.OnClickSpace = [&](TDbGridOrvil*, const QString& field) { fired << QStringLiteral("space ") + field; };
    grid.show();
    open(QStringLiteral("select jedin, nazov, datum, suma from t order by jedin"));
    // The current column is 1, so the space handler receives NAZOV.
    grid.setCurrentIndex(grid.model()->index(0, 1));

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Space})
        QTest::keyClick(&grid, key);
    EXPECT_EQ(fired, (QStringList{QStringLiteral("enter"), QStringLiteral("esc"), QStringLiteral("ins"),
                                  QStringLiteral("del"), QStringLiteral("space NAZOV")}));

    // Without handlers Esc cancels an edit and Insert inserts unless read-only.
    grid.OnClickEsc = nullptr;
    grid.OnClickIns = nullptr;
    // Changing a value puts ds into an edit, which gives the following Esc something to cancel.
    ds.setValue(1, QStringLiteral("x"));
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    QTest::keyClick(&grid, Qt::Key_Insert);
    // Without a handler, Insert does nothing while the grid is read-only.
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    grid.setReadOnly(false);
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(ds.state(), DataSetState::Insert);
}

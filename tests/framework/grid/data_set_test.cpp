/*
 * Exercises the data set over the scratch table. Opening fetches only one chunk of rows, and a
 * walk or a locate fetches the rest as it goes. A bookmark does not survive a re-query. Edits and
 * inserts stay in the buffer until cancel. Each test inserts rows, may set a chunk size, then
 * opens a query through the fixture.
 */
#include "tests/framework/grid/grid_fixture.h"

#include <QSignalSpy>

using framework::DataSetState;
using gridtest::DbFixture;

namespace {

class DataSetTest : public DbFixture {};

} // namespace

TEST_F(DataSetTest, OpensOnOneChunkAndAWalkFetchesTheRest)
{
    insertMany(1000);
    ds.setChunkSize(50);
    open(QStringLiteral("select jedin, nazov from t order by jedin"));
    // With a chunk size of 50, only the first 50 of the 1000 rows are read at open.
    EXPECT_EQ(ds.fetchedCount(), 50);
    EXPECT_FALSE(ds.allFetched());
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.bof());

    QSignalSpy moved(&ds, &framework::DataSet::currentChanged);
    ds.disableControls();
    int rows = 0;
    qint64 lastKey = 0;
    // While controls are disabled the walk fires no currentChanged. The single move made after it
    // is reported once, when enableControls runs.
    for (ds.first(); !ds.eof(); ds.next()) {
        ++rows;
        lastKey = ds.fieldByName(QStringLiteral("JEDIN")).asInteger();
    }
    EXPECT_EQ(moved.count(), 0) << "display updates are suspended during the walk";
    ds.moveTo(3);
    ds.enableControls();
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(rows, 1000);
    EXPECT_EQ(lastKey, 1000);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_TRUE(ds.allFetched());
}

TEST_F(DataSetTest, LocateFetchesUntilFoundAndBookmarksReturn)
{
    insertMany(600);
    ds.setChunkSize(20);
    open(QStringLiteral("select jedin, nazov from t order by jedin desc"));
    ds.moveTo(5);
    const auto mark = ds.getBookmark();

    // In descending order the row r17 sits at index 600 - 17 = 583, far past the first 20-row
    // chunk, so locate has to fetch until it gets there.
    ASSERT_TRUE(ds.locate(QStringLiteral("nazov"), QStringLiteral("r17")));
    EXPECT_EQ(ds.recNo(), 600 - 17);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("jedin")).asInteger(), 17);
    // No row has jedin 601, so locate reads to the end, returns false and puts the cursor back
    // where it was.
    EXPECT_FALSE(ds.locate(QStringLiteral("jedin"), 601));
    EXPECT_EQ(ds.recNo(), 600 - 17) << "a failed locate leaves the current record";

    ds.gotoBookmark(mark);
    EXPECT_EQ(ds.recNo(), 5);
    ds.open();
    EXPECT_FALSE(ds.bookmarkValid(mark)) << "a bookmark does not outlive a re-query";
}

TEST_F(DataSetTest, ValuesTextsAndBlobsReadOnDemand)
{
    insert({{1, "Nový účet", "2024-03-05", "1234.5", "dlhá poznámka"}, {2, nullptr, nullptr, nullptr, nullptr}});
    open(QStringLiteral("select jedin, nazov, datum, suma, pozn from t order by jedin"));
    ASSERT_EQ(ds.fetchedCount(), 2);
    EXPECT_EQ(ds.displayText(0, 1), QStringLiteral("Nový účet"));
    // A numeric(15,2) value displays with a decimal comma and two places, so 1234.5 shows as
    // 1234,50, while floatValue returns the number itself.
    EXPECT_EQ(ds.displayText(0, 3), QStringLiteral("1234,50"));
    EXPECT_DOUBLE_EQ(ds.floatValue(0, 3), 1234.5);
    EXPECT_TRUE(ds.isFloatField(3));
    EXPECT_EQ(ds.dateValue(0, 2), QDate(2024, 3, 5));
    // A blob cell's display text is only a placeholder; blobText reads the content when asked.
    EXPECT_EQ(ds.displayText(0, 4), QStringLiteral("(BLOB)"));
    EXPECT_EQ(ds.blobText(0, 4), QStringLiteral("dlhá poznámka"));

    EXPECT_TRUE(ds.isNull(1, 1));
    EXPECT_TRUE(ds.isNull(1, 4));
    EXPECT_EQ(ds.displayText(1, 3), QString());
    EXPECT_EQ(ds.blobText(1, 4), QString());
}

TEST_F(DataSetTest, EditAndInsertStayInTheBufferUntilCancelled)
{
    insert({{1, "a", nullptr, nullptr, nullptr}, {2, "b", nullptr, nullptr, nullptr}});
    open(QStringLiteral("select jedin, nazov from t order by jedin"));
    ds.moveTo(1);

    // Setting a value on a browsed row switches the state to Edit; cancel drops the change and row
    // 1 shows b again.
    ds.setValue(1, QStringLiteral("zmenené"));
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(ds.displayText(1, 1), QStringLiteral("zmenené"));
    ds.cancel();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.displayText(1, 1), QStringLiteral("b"));

    // insert adds a blank buffered row at the current position, so the count grows to 3 and recNo
    // stays 1. Cancel removes the row again.
    ds.insert();
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_EQ(ds.fetchedCount(), 3);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_TRUE(ds.isNull(1, 0));
    ds.cancel();
    EXPECT_EQ(ds.fetchedCount(), 2);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.displayText(1, 1), QStringLiteral("b"));
}

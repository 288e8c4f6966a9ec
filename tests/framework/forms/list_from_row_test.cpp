// A list read from a row both ways: the statements for the rows from the row
// on and, nearest first, the rows before it give exactly the list's own
// order, whatever the directions, nulls, ties and collations; and the window
// turning its direction keeps its row on a result longer than the buffer
// without reading to the far end.
#include "tests/framework/forms/list_window_fixture.h"

#include <QScrollBar>

using namespace formstest;
using namespace Qt::StringLiterals;

namespace {

class ListFromRow : public ListFixture {
protected:
    QList<qint64> run(const framework::ListQuery& q)
    {
        fb::Transaction t(db.db());
        t.start();
        fb::Query query(db.db(), t);
        query.sql = q.lines;
        for (const auto& [name, value] : q.params)
            query.setParam(name, value);
        query.execute();
        QList<qint64> keys;
        for (; !query.eof(); query.next())
            keys << query.field(u"JEDIN"_s).asInt64();
        t.commit();
        return keys;
    }

    QVariantList values(const framework::ListQueryState& state, qint64 key)
    {
        fb::Transaction t(db.db());
        t.start();
        fb::Query query(db.db(), t);
        const framework::ListQuery q = framework::KeptRowValuesQuery(state, key);
        query.sql = q.lines;
        for (const auto& [name, value] : q.params)
            query.setParam(name, value);
        query.execute();
        QVariantList v;
        for (int i = 0; i < framework::SortItems(framework::ListOrder(state)).size(); ++i)
            v << query.field(i).asVariant();
        t.commit();
        return v;
    }

    QList<qint64> chain(const std::vector<framework::ListQuery>& queries)
    {
        QList<qint64> keys;
        for (const framework::ListQuery& q : queries)
            keys << run(q);
        return keys;
    }
};

TEST_F(ListFromRow, ForwardAndBackwardReadTheListsOwnOrderFromEveryRow)
{
    // Ties, nulls and letters the Czech collation orders apart from the code page.
    const char* rows[][3] = {
        {"1", "'Čierny'", "'Brno'"}, {"2", "'Adam'", "null"}, {"3", "'adam'", "'Žilina'"},
        {"4", "'Zeman'", "'Brno'"},  {"5", "'Adam'", "'Brno'"}, {"6", "null", "'Košice'"},
        {"7", "'Cyril'", "null"},    {"8", "'Adam'", "'Brno'"}, {"9", "null", "null"},
    };
    for (const auto& r : rows)
        exec(u"insert into adresar (jedin, meno, mesto, nazov_uplny) values (%1, %2, %3, 'x')"_s.arg(
            QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])));

    const char* orders[] = {
        "a.mesto,a.meno,a.jedin",
        "a.mesto DESC,a.meno DESC,a.jedin DESC",
        "a.mesto nulls last,a.meno desc nulls first,a.jedin",
        "a.meno collate PXW_CSY,a.jedin",
        "a.meno collate PXW_CSY DESC,a.jedin DESC",
        "a.jedin DESC",
    };
    for (const char* order : orders) {
        framework::ListQueryState state;
        state.select = {u"select a.jedin,a.meno,a.mesto"_s, u"from adresar a"_s};
        state.order = QString::fromUtf8(order);
        state.filters = {{u"a.jedin<>:BEZ"_s, {{u"BEZ"_s, 100}}}};
        const QList<qint64> all = run(framework::BuildListQuery(state));
        ASSERT_EQ(all.size(), 9) << order;
        for (int i = 0; i < all.size(); ++i) {
            const QVariantList v = values(state, all[i]);
            QList<qint64> before = all.mid(0, i);
            std::reverse(before.begin(), before.end());
            EXPECT_EQ(chain(framework::ListQueriesFromRow(state, v, false)), all.mid(i)) << order << " from " << all[i];
            EXPECT_EQ(chain(framework::ListQueriesFromRow(state, v, true)), before) << order << " before " << all[i];
        }
    }
}

TEST_F(ListFromRow, AnOrderWithTiesLosesAndRepeatsNoRow)
{
    contacts({u"Adam"_s, u"Adam"_s, u"Beáta"_s, u"Adam"_s, u"Cyril"_s});
    exec(u"update adresar set mesto='Brno'"_s);
    framework::ListQueryState state;
    state.select = {u"select a.jedin,a.meno,a.mesto"_s, u"from adresar a"_s};
    state.order = u"a.mesto DESC,a.meno DESC"_s;
    for (qint64 key = 1; key <= 5; ++key) {
        const QVariantList v = values(state, key);
        QList<qint64> from = chain(framework::ListQueriesFromRow(state, v, false));
        const QList<qint64> before = chain(framework::ListQueriesFromRow(state, v, true));
        EXPECT_TRUE(from.contains(key)) << key;
        from << before;
        std::sort(from.begin(), from.end());
        EXPECT_EQ(from, (QList<qint64>{1, 2, 3, 4, 5})) << key;
    }
}

// Notes over table objednavky sorted by date, larger than the buffer.
class TfrmTestDlhyZoznam : public framework::ListWindow {
public:
    explicit TfrmTestDlhyZoznam(fb::Database& d)
        : ListWindow(d)
    {
        Table = u"objednavky"_s;
        Select = {u"select a.jedin,a.datum,a.typ"_s, u"from objednavky a"_s};
        AddColumn(u"DATUM"_s, u"Dátum"_s, u"a.datum"_s, 130);
        AddColumn(u"JEDIN"_s, u"Číslo"_s, u"a.jedin"_s, 60);
        AddColumn(u"TYP"_s, u"Typ"_s, u"a.typ"_s, 100);
        DesignedSize = QSize(500, 300);
        FormCreate();
    }
};

TEST_F(ListFromRow, TheDirectionKeepsTheRowWithoutReadingToTheFarEndAndScrollsBothWays)
{
    contacts({u"Adam"_s});
    // 1000 notes, ten a day, so the date has ties the key decides.
    exec(u"execute block as declare i int = 1; begin while (i <= 1000) do begin "
         "insert into objednavky (jedin, typ, adresar, stav, datum) values "
         "(:i, 'oprava', 1, 0, dateadd((:i - 1) / 10 day to timestamp '2024-01-01 08:00:00')); "
         "i = i + 1; end end"_s);
    auto list = openList<TfrmTestDlhyZoznam>();
    ASSERT_TRUE(list->Locate(5));
    list->gr1->setFocus();
    QTest::keyClick(list->gr1, Qt::Key_A);
    EXPECT_EQ(list->Smer, u" DESC"_s);
    EXPECT_EQ(list->CurrentKey().toLongLong(), 5);
    EXPECT_LT(list->ibList->fetchedCount(), 400) << "read up to the row";

    // Down goes on to older notes, up back to newer ones, across what was read.
    auto walk = [&](Qt::Key k, int times) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(list->gr1, k);
        return list->CurrentKey().toLongLong();
    };
    EXPECT_EQ(walk(Qt::Key_Down, 3), 2);
    EXPECT_EQ(walk(Qt::Key_Up, 3), 5);
    EXPECT_EQ(walk(Qt::Key_Up, 4), 9);
    EXPECT_EQ(walk(Qt::Key_Up, 250), 259);
    EXPECT_EQ(walk(Qt::Key_Down, 5), 254);
    // The scroll bar at the top reads the rows above the ones shown.
    const int rows = list->ibList->fetchedCount();
    list->gr1->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_GT(list->ibList->fetchedCount(), rows);
    EXPECT_GT(list->gr1->verticalScrollBar()->value(), 0);
    EXPECT_EQ(list->CurrentKey().toLongLong(), 254);

    // The ends are the result's own.
    QTest::keyClick(list->gr1, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(list->CurrentKey().toLongLong(), 1000);
    QTest::keyClick(list->gr1, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(list->CurrentKey().toLongLong(), 1);
    EXPECT_EQ(list->ibList->fetchedCount(), 1000);
    EXPECT_EQ(list->gr1->model()->rowCount(), 1000);
    QList<qint64> shown;
    for (int row = 0; row < 1000; ++row)
        shown << list->ibList->intValue(row, list->ibList->fieldIndex(u"JEDIN"_s));
    QList<qint64> expected;
    for (qint64 k = 1000; k >= 1; --k)
        expected << k;
    EXPECT_EQ(shown, expected);

    // And back: the row stays current in the other direction too.
    ASSERT_TRUE(list->Locate(990));
    QTest::keyClick(list->gr1, Qt::Key_A);
    EXPECT_EQ(list->Smer, u" ASC"_s);
    EXPECT_EQ(list->CurrentKey().toLongLong(), 990);
    EXPECT_LT(list->ibList->fetchedCount(), 400);
}

} // namespace

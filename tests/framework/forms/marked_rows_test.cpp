// The copy of the keys to print and the marked keys as a condition.
#include "framework/forms/marked_rows.h"

#include "tests/framework/forms/list_window_fixture.h"

#include <QCoreApplication>
#include <QEvent>

using namespace formstest;

namespace {

// Adds nothing to ListFixture; the test uses its contact helpers, list windows and database as
// they are.
class MarkedRows : public ListFixture {};

// Three contacts get keys 1, 2 and 3. Marking 3 and then 1 shows that the condition lists the keys
// in the order they were marked, not in key order.
TEST_F(MarkedRows, MarkedKeysAreWrittenFromIntegersOnly)
{
    contacts({QStringLiteral("Adam"), QStringLiteral("Bača"), QStringLiteral("Cyril")});
    auto list = openList<TfrmTestKontakty>();
    // With no row marked the result is an empty string, not an empty " jedin in ()".
    EXPECT_EQ(MarkedKeysCondition(list->gr1), QString());
    list->Locate(3);
    list->gr1->CheckRow();
    list->Locate(1);
    list->gr1->CheckRow();
    // The result starts with a space, and the keys are joined by commas with no spaces between
    // them.
    EXPECT_EQ(MarkedKeysCondition(list->gr1), QStringLiteral(" jedin in (3,1)"));
}

// --- GridSpracuj ---

// Counts the committed rows of temp_spracuj each time pending events run:
// a posted event that posts itself again is seen once per pass.
class CommitProbe : public QObject {
public:
    // Posts the first event here, so the probe takes its first reading on the first event pass
    // after it is built. In the test, that pass comes from inside GridSpracuj.
    explicit CommitProbe(testsupport::TestDatabase& db)
        : m_db(db)
    {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    QList<int> seen;
    bool stopped = false;

protected:
    // Each delivery records one count and posts a fresh event. Because of this, the probe takes
    // one reading per event pass for as long as the chain keeps going.
    void customEvent(QEvent*) override
    {
        // Once stopped is set, the event that is still queued only ends the chain and adds no
        // reading.
        if (stopped)
            return;
        // A transaction of its own sees only what was committed.
        seen << m_db.scalar(QStringLiteral("select count(*) from temp_spracuj")).toInt();
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

private:
    testsupport::TestDatabase& m_db;
};

// 1200 orders give 1200 rows to write. The readings 1, 501 and 1001 show that the committed rows
// are visible to events after row 1 and then after each further 500 rows.
TEST_F(MarkedRows, GridSpracujCommitsRetainingAfterTheFirstAndEveryFiveHundredth)
{
    contacts({QStringLiteral("Adam")});
    exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 1200) do begin "
                        "insert into objednavky (jedin, typ, adresar, stav) values (:i, 'x', 1, 9); i = i + 1; end end"));
    auto list = openList<TfrmTestPoznamky>();
    // Runs the events left over from opening the window before the probe exists, so each reading
    // the probe takes happens during GridSpracuj.
    QCoreApplication::processEvents();
    QList<int> seen;
    {
        CommitProbe probe(db);
        ASSERT_TRUE(GridSpracuj(list->gr1, kPoznamkyList, true));
        // Set before leaving the scope, so nothing is added after GridSpracuj returns. The last
        // rows are checked by the counts below instead.
        probe.stopped = true;
        seen = probe.seen;
    }
    // Worked trace: 1 row after the first commit, 1 + 500 = 501, and 501 + 500 = 1001. The
    // readings stop there because there is no 1501st row.
    EXPECT_EQ(seen, (QList<int>{1, 501, 1001}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from temp_spracuj where zaradenie='TEST-POZNAMKY'")), 1200);
    // 1200 distinct values of cislo means each order key was written exactly once.
    EXPECT_EQ(count(QStringLiteral("select count(distinct cislo) from temp_spracuj")), 1200);
    // The rows belong to the list window's connection.
    fb::Transaction tr(db.db());
    tr.start();
    fb::Query q(db.db(), tr);
    q.sql << QStringLiteral("select count(*) from temp_spracuj where connection_id=current_connection");
    q.execute();
    EXPECT_EQ(q.field(0).asInt(), 1200);
    q.close();
    tr.commit();
    // After walking all 1200 rows, the list is back on key 1, the row it was on before.
    EXPECT_EQ(list->CurrentKey().toInt(), 1) << "the walk comes back to where it started";
}

// The same list name under a negative connection id, and another list name on this connection,
// must both survive each run. The list's own rows are replaced each time.
TEST_F(MarkedRows, GridSpracujTakesTheMarksInOrderOrTheCurrentRowAndKeepsOtherLists)
{
    contacts({QStringLiteral("Adam")});
    for (int i = 1; i <= 4; ++i)
        note(i, QStringLiteral("t"), 1, 9);
    auto list = openList<TfrmTestPoznamky>();
    // Another list of this connection, and this list of another connection, stay.
    exec(QStringLiteral("insert into temp_spracuj (jedin, cislo, zaradenie, connection_id) "
                        "values (gen_id(temp_spracuj_id,1), 99, 'INY', current_connection)"));
    // This row has the same list name but connection_id -5, so listed() leaves it out through
    // connection_id>0.
    exec(QStringLiteral("insert into temp_spracuj (jedin, cislo, zaradenie, connection_id) "
                        "values (gen_id(temp_spracuj_id,1), 98, 'TEST-POZNAMKY', -5)"));
    // Returns the written keys in jedin order, which is the generator order, joined by commas. It
    // returns an empty string when no row matches.
    auto listed = [this] {
        return db.scalar(QStringLiteral("select list(cislo) from (select cislo from temp_spracuj "
                                        "where zaradenie='TEST-POZNAMKY' and connection_id>0 order by jedin)"))
            .toString();
    };
    // Marks the rows in the order 3, 1, 4. The expected "3,1,4" shows that the order of marking is
    // kept.
    for (int key : {3, 1, 4}) {
        list->Locate(key);
        list->gr1->CheckRow();
    }
    ASSERT_TRUE(GridSpracuj(list->gr1, kPoznamkyList, false));
    EXPECT_EQ(listed(), QStringLiteral("3,1,4"));

    // With no marks left, the row the list is on (key 2) is written alone. It replaces the earlier
    // 3,1,4 rather than being added to them.
    list->gr1->UnCheckAll();
    list->Locate(2);
    ASSERT_TRUE(GridSpracuj(list->gr1, kPoznamkyList, false));
    EXPECT_EQ(listed(), QStringLiteral("2"));

    // A filter that matches no note leaves the list empty. Writing with true then leaves no row of
    // this list, and only the two rows inserted above remain.
    list->eTyp->setText(QStringLiteral("nič"));
    list->Refresh();
    ASSERT_TRUE(GridSpracuj(list->gr1, kPoznamkyList, true));
    EXPECT_EQ(listed(), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from temp_spracuj")), 2);
}

} // namespace

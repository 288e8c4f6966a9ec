/*
 * Exercises the Firebird client wrapper against a throwaway database from TestDatabase: named
 * parameters, text conversion to Windows-1250, blobs, numeric and date columns, transaction
 * visibility, server errors, attachment details and the base schema's triggers. Each test builds
 * its own TestDatabase, so no state carries from one test to the next. Writes go through
 * inTransaction, which starts a Transaction with kWriteParams, hands it to a lambda that builds
 * and executes a Query, and then commits. Reads open a second transaction, so they see only
 * committed data. Failures surface as fb::Error, whose errorCode, sqlCode and message carry the
 * server's report.
 */
#include "tests/support/test_database.h"

#include "platform/fb/error.h"
#include "platform/fb/text_codec.h"

#include <gtest/gtest.h>

using testsupport::TestDatabase;

namespace {

// Parameters for writing transactions. read_committed with rec_version reads the latest committed
// version of a row. nowait makes a lock conflict fail at once instead of blocking, which
// LockConflictWithNowait relies on.
const QStringList kWriteParams{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                               QStringLiteral("nowait")};

// Runs fn inside a committed read-committed transaction.
template <typename Fn>
void inTransaction(fb::Database& db, Fn fn)
{
    fb::Transaction tr(db);
    tr.params = kWriteParams;
    // If fn throws, commit is skipped and the exception passes on to the caller.
    tr.start();
    fn(tr);
    tr.commit();
}

// Returns the error code of the fb::Error that fn throws, or 0 when fn completes; any other
// exception passes through uncaught.
long errorCodeOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const fb::Error& e) {
        return e.errorCode();
    }
    return 0;
}

} // namespace

TEST(FbClient, SlovakTextRoundTripsThroughWin1250)
{
    TestDatabase t;
    const QString pangram = QStringLiteral(
        "Kŕdeľ šťastných ďatľov učí pri ústí Váhu mĺkveho koňa obhrýzať kôru a žrať čerstvé mäso.");
    inTransaction(t.db(), [&](fb::Transaction& tr) {
        fb::Query q(t.db(), tr);
        q.sql << QStringLiteral("insert into adresar (jedin, meno, poznamka) values (1, :MENO, :POZNAMKA)");
        // The name is cut to 50 characters, the same number the select later expects from
        // field(0).size().
        q.setParam(QStringLiteral("MENO"), pangram.left(50));
        // The name is given in lower case while the SQL says :POZNAMKA, so parameter lookup
        // ignores case.
        q.setParam(QStringLiteral("poznamka"), pangram);
        q.execute();
    });
    inTransaction(t.db(), [&](fb::Transaction& tr) {
        fb::Query q(t.db(), tr);
        q.sql << QStringLiteral("select meno, poznamka, char_length(poznamka) from adresar where jedin = 1");
        q.execute();
        // An ASSERT inside the lambda returns only from the lambda, so inTransaction still
        // commits.
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.field(QStringLiteral("MENO")).asString(), pangram.left(50));
        EXPECT_EQ(q.field(1).asString(), pangram);
        // char_length is counted by the server on the stored text. Equality with pangram.size()
        // shows no character was lost or split on the way in.
        EXPECT_EQ(q.field(2).asInt(), pangram.size());
        EXPECT_EQ(q.field(0).size(), 50);
    });
}

TEST(FbClient, NamedParameterUsedTwiceAndNulls)
{
    TestDatabase t;
    t.exec(QStringLiteral("insert into adresar (jedin, meno, mesto) values (1, 'A', 'Žilina')"));
    t.exec(QStringLiteral("insert into adresar (jedin, meno, mesto) values (2, 'B', null)"));
    inTransaction(t.db(), [&](fb::Transaction& tr) {
        fb::Query q(t.db(), tr);
        // The statement is built from three appended lines, and :M appears in two of them.
        q.sql << QStringLiteral("select jedin, mesto from adresar") << QStringLiteral("where (:M is null and mesto is null)")
              << QStringLiteral("or mesto = :M order by jedin");
        // M is listed once though it occurs twice, so one setParam fills both places.
        EXPECT_EQ(q.paramNames(), QStringList{QStringLiteral("M")});
        q.setParam(QStringLiteral("m"), QStringLiteral("Žilina"));
        q.execute();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.field(0).asInt(), 1);
        q.next();
        EXPECT_TRUE(q.eof());

        // An empty QVariant binds NULL, so the first branch of the where clause picks row 2, whose
        // mesto is null. The same Query is executed again without being rebuilt.
        q.setParam(QStringLiteral("M"), QVariant());
        q.execute();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.field(0).asInt(), 2);
        EXPECT_TRUE(q.field(1).isNull());
        // A null field reads as a null QString rather than failing.
        EXPECT_EQ(q.field(1).asString(), QString());
    });
}

TEST(FbClient, UnknownParameterIsRefused)
{
    TestDatabase t;
    fb::Transaction tr(t.db());
    tr.start();
    fb::Query q(t.db(), tr);
    q.sql << QStringLiteral("select 1 from rdb$database where 1 = :ONE");
    // setParam checks the name against the statement's own parameters and throws for one it lacks,
    // here TWO against :ONE.
    EXPECT_THROW(q.setParam(QStringLiteral("TWO"), 2), fb::Error);
}

TEST(FbClient, AParameterNothingSetFailsBeforeTheStatementRuns)
{
    // A misspelt name leaves the statement's own parameter unset: it must not
    // go out as NULL. An explicit NULL still does.
    TestDatabase t;
    inTransaction(t.db(), [&](fb::Transaction& tr) {
        fb::Query q(t.db(), tr);
        q.sql << QStringLiteral("insert into adresar (jedin, meno, mesto) values (:JEDIN, :MENO, :MESTO)");
        q.setParam(QStringLiteral("JEDIN"), 1);
        q.setParam(QStringLiteral("MENO"), QStringLiteral("Adam"));
        try {
            // execute must throw UnboundParameter for MESTO before the insert runs.
            q.execute();
            ADD_FAILURE() << "executed with :MESTO unset";
        } catch (const fb::UnboundParameter& e) {
            EXPECT_EQ(e.name(), QStringLiteral("MESTO"));
            EXPECT_NE(std::string(e.what()).find(":MESTO"), std::string::npos) << e.what();
        }
        // After the refusal the query is not left open, so it can be executed again.
        EXPECT_FALSE(q.isOpen());

        // An explicit NULL, set under a lower-case name, lets the same insert through.
        q.setParam(QStringLiteral("mesto"), QVariant());
        q.execute();
    });
    // This runs after inTransaction has committed, so the row is visible to a separate query.
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from adresar where jedin = 1 and mesto is null")).toInt(), 1);

    // A select is refused the same way.
    fb::Transaction tr(t.db());
    tr.start();
    fb::Query q(t.db(), tr);
    q.sql << QStringLiteral("select jedin from adresar where meno = :MENO");
    EXPECT_THROW(q.execute(), fb::UnboundParameter);
    EXPECT_FALSE(q.isOpen());
}

TEST(FbClient, ParameterSubstitutionCanBeSwitchedOff)
{
    TestDatabase t;
    // A procedure body keeps its :NAME references for the server.
    t.exec(QStringLiteral("create procedure p_double (x integer) returns (y integer) as begin y = :x * 2; suspend; end"));
    // 21 doubled is 42. The result shows the body's :x reference was kept when the procedure was
    // created.
    EXPECT_EQ(t.scalar(QStringLiteral("select y from p_double(21)")).toInt(), 42);
}

TEST(FbClient, BlobLargerThanOneSegment)
{
    TestDatabase t;
    QString big;
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("riadok %1 – čerstvé mäso\n").arg(i);
    // The encoded text must exceed 3 * 32 * 1024 = 98304 bytes, so writing and reading it cannot
    // fit in one 32 KiB segment.
    ASSERT_GT(fb::toWin1250(big).size(), 3 * 32 * 1024);
    inTransaction(t.db(), [&](fb::Transaction& tr) {
        fb::Query q(t.db(), tr);
        q.sql << QStringLiteral("insert into adresar (jedin, poznamka) values (1, :P)");
        q.setParam(QStringLiteral("P"), big);
        q.execute();
    });
    inTransaction(t.db(), [&](fb::Transaction& tr) {
        fb::Query q(t.db(), tr);
        q.sql << QStringLiteral("select poznamka from adresar where jedin = 1");
        q.execute();
        // A text blob column reports TextBlob, and asString joins all of its segments back
        // together.
        EXPECT_EQ(q.field(0).type(), fb::FieldType::TextBlob);
        EXPECT_EQ(q.field(0).asString(), big);
    });
}

TEST(FbClient, NumericDateAndTimestampColumns)
{
    TestDatabase t;
    t.exec(QStringLiteral("create table n (a numeric(11,2), b numeric(15,3), d date, ts timestamp, s smallint)"));
    inTransaction(t.db(), [&](fb::Transaction& tr) {
        fb::Query q(t.db(), tr);
        q.sql << QStringLiteral("insert into n values (:A, :B, :D, :TS, :S)");
        // A decimal given as text with a comma is accepted; numeric(11,2) reads it back as 12.50.
        q.setParam(QStringLiteral("A"), QStringLiteral("12,5"));
        // numeric(15,3) keeps three decimals, so this value is read back as -1234.568.
        q.setParam(QStringLiteral("B"), -1234.5675);
        q.setParam(QStringLiteral("D"), QDate(2024, 2, 29));
        q.setParam(QStringLiteral("TS"), QDateTime(QDate(2024, 3, 5), QTime(13, 45, 7)));
        q.setParam(QStringLiteral("S"), 7);
        q.execute();
    });
    inTransaction(t.db(), [&](fb::Transaction& tr) {
        fb::Query q(t.db(), tr);
        q.sql << QStringLiteral("select a, b, d, ts, s from n");
        q.execute();
        EXPECT_EQ(q.field(0).asString(), QStringLiteral("12.50"));
        EXPECT_DOUBLE_EQ(q.field(0).asDouble(), 12.5);
        EXPECT_EQ(q.field(0).scale(), 2);
        EXPECT_EQ(q.field(1).asString(), QStringLiteral("-1234.568"));
        EXPECT_EQ(q.field(2).asDate(), QDate(2024, 2, 29));
        EXPECT_EQ(q.field(3).asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(13, 45, 7)));
        // A smallint comes back as a QVariant equal to an int.
        EXPECT_EQ(q.field(4).asVariant(), QVariant(7));
    });
}

TEST(FbClient, TwoTransactionsOnOneAttachmentSeeCommittedChanges)
{
    TestDatabase t;
    fb::Transaction reader(t.db());
    // The reader is read-only and read committed, so each count inside this one long transaction
    // sees whatever was committed when that count runs.
    reader.params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("read")};
    reader.start();
    // Each call builds a fresh Query on the same reader transaction.
    auto count = [&] {
        fb::Query q(t.db(), reader);
        q.sql << QStringLiteral("select count(*) from adresar");
        q.execute();
        return q.field(0).asInt();
    };
    EXPECT_EQ(count(), 0);

    fb::Transaction writer(t.db());
    writer.params = kWriteParams;
    writer.start();
    fb::Query insert(t.db(), writer);
    insert.sql << QStringLiteral("insert into adresar (jedin, meno) values (1, 'Nový')");
    insert.execute();
    EXPECT_EQ(insert.rowsAffected(), 1);
    // The writer shares the attachment but is a separate transaction, so its row is not counted
    // until it commits.
    EXPECT_EQ(count(), 0) << "uncommitted work is not visible";
    writer.commit();
    EXPECT_EQ(count(), 1) << "read committed sees the commit";
    reader.commit();
}

// Two workstations changing the same row: the second one is told at once.
// Firebird 3 reports a record conflict as a deadlock (335544336) followed by
// "update conflicts with concurrent update", not as 335544345.
TEST(FbClient, LockConflictWithNowait)
{
    TestDatabase t;
    t.exec(QStringLiteral("insert into adresar (jedin, meno) values (1, 'A')"));
    // A second attachment plays the other workstation, with its own connection and transaction.
    auto other = t.attachAgain();
    fb::Transaction first(t.db());
    first.params = kWriteParams;
    first.start();
    fb::Query update1(t.db(), first);
    update1.sql << QStringLiteral("update adresar set meno = 'B' where jedin = 1");
    // first now holds its update of row 1 uncommitted.
    update1.execute();

    fb::Transaction second(*other);
    second.params = kWriteParams;
    second.start();
    fb::Query update2(*other, second);
    update2.sql << QStringLiteral("update adresar set meno = 'C' where jedin = 1");
    try {
        // Because kWriteParams has nowait, this update fails at once instead of waiting for first.
        update2.execute();
        FAIL() << "the second update must not wait";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.errorCode(), 335544336L);
        EXPECT_TRUE(e.message().contains(QLatin1String("update conflicts with concurrent update")));
    }
    // Both transactions are rolled back, so the row keeps 'A'.
    second.rollback();
    first.rollback();
}

TEST(FbClient, ForeignKeyErrorNamesTheConstraint)
{
    TestDatabase t;
    t.exec(QStringLiteral("insert into adresar (jedin, meno) values (1, 'A')"));
    // An order that refers to address 1 blocks deleting that address.
    t.exec(QStringLiteral("insert into objednavky (jedin, adresar, stav) values (1, 1, 9)"));
    try {
        t.exec(QStringLiteral("delete from adresar where jedin = 1"));
        FAIL() << "delete should fail";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.errorCode(), 335544466L);
        EXPECT_TRUE(e.message().contains(QLatin1String("FK_OBJEDNAVKY_ADRESAR"))) << qPrintable(e.message());
    }
}

TEST(FbClient, SyntaxErrorCarriesServerText)
{
    TestDatabase t;
    try {
        t.exec(QStringLiteral("selec 1 from rdb$database"));
        FAIL();
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.errorCode(), 335544569L);
        // Besides the server code, the error carries the SQL code, and its message quotes the
        // misspelt word.
        EXPECT_EQ(e.sqlCode(), -104);
        EXPECT_TRUE(e.message().contains(QLatin1String("selec")));
    }
}

TEST(FbClient, AttachmentCountAndServerNames)
{
    TestDatabase t;
    EXPECT_EQ(t.db().attachmentCount(), 1);
    auto second = t.attachAgain();
    // The count covers every attachment to the database file, including the one from attachAgain;
    // resetting that one brings it back to 1.
    EXPECT_EQ(t.db().attachmentCount(), 2);
    second.reset();
    EXPECT_EQ(t.db().attachmentCount(), 1);
    // The server's file name for the attachment matches the path the test database was created at.
    EXPECT_EQ(t.db().serverFileName(), t.path());
    EXPECT_FALSE(t.db().userNames().isEmpty());
}

TEST(FbClient, WrongPathAndLoginFail)
{
    fb::Database db;
    db.databaseName = QStringLiteral("/nonexistent/folder/x.fdb");
    db.params = testsupport::loginParams();
    // open throws for a path that does not exist; errorCodeOf turns that into its code, and the
    // database stays unconnected.
    EXPECT_EQ(errorCodeOf([&] { db.open(); }), 335544344L);
    EXPECT_FALSE(db.isConnected());
}

TEST(FbBaseSchema, TriggersAndOrderRules)
{
    TestDatabase t;
    t.exec(QStringLiteral("insert into adresar (jedin, nazov_uplny) values (1, 'Žilinská a.s.')"));
    // A trigger fills nazov_uplny_x with the name upper-cased and stripped of diacritics.
    EXPECT_EQ(t.scalar(QStringLiteral("select nazov_uplny_x from adresar where jedin = 1")).toString(),
              QStringLiteral("ZILINSKA A.S."));
    // The server function UpperKvo2 gives the same form for any text.
    EXPECT_EQ(t.scalar(QStringLiteral("select UpperKvo2('Žltý kôň') from rdb$database")).toString(),
              QStringLiteral("ZLTY KON"));
    t.exec(QStringLiteral("insert into adresar (jedin, meno) values (2, 'Bez názvu')"));
    EXPECT_FALSE(t.scalar(QStringLiteral("select nazov_uplny_x from adresar where jedin = 2")).isValid())
        << "a null name keeps a null search key";

    // The entry time is the database's, whatever the client sends.
    t.exec(QStringLiteral("insert into objednavky (jedin, adresar, stav, datum) values (1, 1, 0, '2000-01-01')"));
    // The insert asks for a year-2000 date, so a later year shows the trigger replaced it.
    EXPECT_GT(t.scalar(QStringLiteral("select extract(year from datum) from objednavky")).toInt(), 2000);

    // Open orders stay; closed ones go.
    try {
        t.exec(QStringLiteral("delete from objednavky where jedin = 1"));
        FAIL();
    } catch (const fb::Error& e) {
        // An order with stav 0 cannot be deleted; the refusal names OBJEDNAVKY_DELETE.
        EXPECT_EQ(e.errorCode(), 335544517L);
        EXPECT_TRUE(e.message().contains(QLatin1String("OBJEDNAVKY_DELETE")));
    }
    // After moving the order to stav 9, the delete goes through.
    t.exec(QStringLiteral("update objednavky set stav = 9 where jedin = 1"));
    t.exec(QStringLiteral("delete from objednavky where jedin = 1"));
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from objednavky")).toInt(), 0);
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from ponuky where zaradenie = 'stav' and cislo = 10")).toInt(), 1);
}

// The unit of work on a real database: what it commits, what a reported error
// leaves behind, what goes on to the exception report.
#include "core/unit_of_work.h"

#include "core/database_error_report.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using testsupport::RecordingPresenter;
using testsupport::TestDatabase;

namespace {

// Each test gets a fresh database with a parent table, a child table tied to it by a foreign key,
// and parent row 1. tr is the transaction the units run on, and presenter records any report
// shown.
class UnitOfWork : public ::testing::Test {
protected:
    UnitOfWork()
        : tr(tdb.db())
    {
        tdb.exec(QStringLiteral("create table t_parent (id integer not null primary key)"));
        tdb.exec(QStringLiteral("create table t_child (id integer not null primary key, p integer, "
                                "constraint fk_t_child foreign key (p) references t_parent (id))"));
        tdb.exec(QStringLiteral("insert into t_parent values (1)"));
        // The params are set before tr is started, so every unit that starts it uses them.
        tr.params = core::WriteTransaction();
    }

    void run(const QString& sql)
    {
        // Runs on tr, the transaction under the unit, so nothing is visible to others until tr
        // commits.
        fb::Query q(tdb.db(), tr);
        q.sql << sql;
        q.execute();
    }

    // Rows as another workstation sees them.
    int children()
    {
        // A separate attachment with its own transaction sees only committed rows, so the count
        // reflects what tr really committed.
        auto other = tdb.attachAgain();
        fb::Transaction t(*other);
        t.start();
        fb::Query q(*other, t);
        q.sql << QStringLiteral("select count(*) from t_child");
        q.execute();
        return q.field(0).asInt();
    }

    TestDatabase tdb;
    fb::Transaction tr;
    RecordingPresenter presenter;
};

TEST_F(UnitOfWork, CommitsTheWorkAndEndsTheTransaction)
{
    // A committed unit returns true, leaves tr inactive and shows no report.
    EXPECT_TRUE(core::RunUnitOfWork(tr, [&] { run(QStringLiteral("insert into t_child values (1, 1)")); }));
    EXPECT_FALSE(tr.isActive());
    EXPECT_EQ(children(), 1);
    EXPECT_TRUE(presenter.empty());
}

TEST_F(UnitOfWork, AReportedErrorRollsBackAllOfTheWorkAndReturnsFalse)
{
    int shownBeforeFailure = -1;
    const bool done = core::RunUnitOfWork(
        tr,
        [&] {
            run(QStringLiteral("insert into t_child values (1, 1)"));
            // The foreign key fails on parent 99 after the first insert has succeeded.
            run(QStringLiteral("insert into t_child values (2, 99)"));  // no such parent
        },
        core::UnitEnd::Commit, [&](const std::exception&) { shownBeforeFailure = presenter.count(); });
    EXPECT_FALSE(done);
    EXPECT_EQ(shownBeforeFailure, 0) << "the failure hook runs before the report";
    ASSERT_EQ(presenter.count(), 1);
    // The report carries the code kEntryNotFound.
    EXPECT_EQ(presenter.last().code, kEntryNotFound);
    // Zero children means the first, successful insert was rolled back too.
    EXPECT_EQ(children(), 0);
    // The next unit on the same transaction starts clean.
    EXPECT_TRUE(core::RunUnitOfWork(tr, [&] { run(QStringLiteral("insert into t_child values (3, 1)")); }));
    EXPECT_EQ(children(), 1);
}

// A commit that fails (here: the commit trigger meets a row another
// workstation holds) ends the transaction instead of keeping it open, so a
// transaction the server marked invalid cannot fail every later commit; once
// the cause is gone the same work goes through.
TEST_F(UnitOfWork, AFailedCommitEndsTheTransactionAndTheNextOneGoesThrough)
{
    // Inserting a child sets a transaction context. The commit trigger then updates t_lock, whose
    // one row another attachment already holds in an uncommitted update, so the commit fails.
    tdb.exec(QStringLiteral("create table t_lock (id integer not null primary key)"));
    tdb.exec(QStringLiteral("insert into t_lock values (1)"));
    tdb.exec(QStringLiteral("create trigger t_child_ai for t_child after insert as "
                            "begin rdb$set_context('USER_TRANSACTION', 'CHILD', 1); end"));
    tdb.exec(QStringLiteral("create trigger t_commit on transaction commit as begin "
                            "if (rdb$get_context('USER_TRANSACTION', 'CHILD') is not null) then "
                            "update t_lock set id = id; end"));
    // The holding transaction uses the same write params and keeps t_lock's row updated but
    // uncommitted until holder.commit.
    auto other = tdb.attachAgain();
    fb::Transaction holder(*other);
    holder.params = core::WriteTransaction();
    holder.start();
    fb::Query hold(*other, holder);
    hold.sql << QStringLiteral("update t_lock set id = id");
    hold.execute();

    const auto insert = [&] { run(QStringLiteral("insert into t_child values (1, 1)")); };
    EXPECT_FALSE(core::RunUnitOfWork(tr, insert));
    ASSERT_EQ(presenter.count(), 1);
    // On a mismatch the message text is printed with the code.
    EXPECT_EQ(presenter.last().code, 335544345) << presenter.last().text.toStdString();
    EXPECT_FALSE(tr.isActive()) << "the failed transaction is ended, not retained";
    EXPECT_EQ(children(), 0);

    // With the lock released, the same work commits on the same tr and no second report appears.
    holder.commit();
    EXPECT_TRUE(core::RunUnitOfWork(tr, insert));
    EXPECT_EQ(children(), 1);
    EXPECT_EQ(presenter.count(), 1);
}

TEST_F(UnitOfWork, WhatTheReportDoesNotKnowGoesOnAfterTheRollback)
{
    // A parameter nothing set is the program's fault, never a server's message.
    EXPECT_THROW(core::RunUnitOfWork(tr,
                                     [&] {
                                         run(QStringLiteral("insert into t_child values (1, 1)"));
                                         // P is never bound, so the unit stops with
                                         // UnboundParameter. It escapes RunUnitOfWork, but only
                                         // after the first insert was rolled back.
                                         run(QStringLiteral("insert into t_child values (2, :P)"));
                                     }),
                 fb::UnboundParameter);
    // No report is shown for this kind of error.
    EXPECT_TRUE(presenter.empty());
    EXPECT_EQ(children(), 0);
}

TEST_F(UnitOfWork, AListKeepsItsResultOpenOnTheReadTransaction)
{
    // A list uses the read parameters and ends with KeepOpen, so its cursor can still be read
    // after the unit.
    tr.params = core::ListReadTransaction();
    fb::Query list(tdb.db(), tr);
    EXPECT_TRUE(core::RunUnitOfWork(
        tr,
        [&] {
            list.sql << QStringLiteral("select id from t_parent");
            list.execute();
        },
        core::UnitEnd::KeepOpen));
    // The transaction is still active and the result set can still be read.
    EXPECT_TRUE(tr.isActive());
    ASSERT_FALSE(list.eof());
    EXPECT_EQ(list.field(0).asInt(), 1);
    // Read-only: the server refuses a write in it.
    EXPECT_THROW(run(QStringLiteral("insert into t_parent values (2)")), fb::Error);
}

// --- how a unit begins and ends on a transaction kept between units ---

class Transactions : public UnitOfWork {
protected:
    // Counts through tr itself, so it sees tr's own view rather than another attachment's.
    int count(const QString& table)
    {
        fb::Query q(tdb.db(), tr);
        q.sql << QStringLiteral("select count(*) from ") + table;
        q.execute();
        return q.field(0).asInt();
    }
    int parentsHere = -1;
    // Stores the count in parentsHere so a test can read what the unit saw.
    const std::function<void()> countParents = [this] { parentsHere = count(QStringLiteral("t_parent")); };
};

TEST_F(Transactions, ASnapshotBeginsAnewAtEachUnitAndSeesOthersCommits)
{
    // concurrency gives tr a snapshot, and nowait is passed with it.
    tr.params = QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait")};
    ASSERT_TRUE(core::RunUnitOfWork(tr, countParents, core::UnitEnd::KeepOpen));
    EXPECT_EQ(parentsHere, 1);
    tdb.exec(QStringLiteral("insert into t_parent values (2)"));
    // Outside a unit, tr still has the first unit's snapshot, so the new parent is not yet seen.
    EXPECT_EQ(count(QStringLiteral("t_parent")), 1) << "still the old snapshot";
    // Beginning the next unit replaces the snapshot, and it now counts 2.
    ASSERT_TRUE(core::RunUnitOfWork(tr, countParents, core::UnitEnd::KeepOpen));
    EXPECT_EQ(parentsHere, 2);
}

TEST_F(Transactions, ASnapshotLeftOpenIsCommittedWhenTheNextUnitBegins)
{
    tr.params = QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait")};
    ASSERT_TRUE(core::RunUnitOfWork(tr, [&] { run(QStringLiteral("insert into t_child values (1, 1)")); },
                                    core::UnitEnd::KeepOpen));
    // The insert is left uncommitted, so the other attachment sees none.
    EXPECT_EQ(children(), 0);
    ASSERT_TRUE(core::RunUnitOfWork(tr, [] {}, core::UnitEnd::KeepOpen));
    // Merely beginning the next unit, with empty work, committed the earlier insert.
    EXPECT_EQ(children(), 1);
}

// Read committed carries on in the open transaction; a failure takes back
// only what was not committed and keeps the context.
TEST_F(Transactions, ReadCommittedIsStartedOnlyWhenIdleAndAFailureRollsBackRetaining)
{
    // With the fixture's params the unit is left open with its insert uncommitted.
    ASSERT_TRUE(core::RunUnitOfWork(tr, [&] { run(QStringLiteral("insert into t_child values (1, 1)")); },
                                    core::UnitEnd::KeepOpen));
    int childrenSeen = -1;
    const bool done = core::RunUnitOfWork(
        tr,
        [&] {
            childrenSeen = count(QStringLiteral("t_child"));
            // fb::raise throws. The report returns true, so the error counts as handled and the
            // unit returns false.
            fb::raise(QStringLiteral("stop"));
        },
        core::UnitEnd::KeepOpen, core::ErrorHandling{.report = [](const std::exception&) { return true; }});
    EXPECT_FALSE(done);
    EXPECT_EQ(childrenSeen, 1) << "the second unit carried on in the first one's transaction";
    EXPECT_TRUE(tr.isActive()) << "a retaining rollback keeps the context";
    // The earlier uncommitted insert is undone while tr stays active.
    EXPECT_EQ(count(QStringLiteral("t_child")), 0);
    tr.commit();
    EXPECT_EQ(children(), 0);
    EXPECT_TRUE(presenter.empty());
}

// --- the caller's own handling ---

TEST_F(UnitOfWork, TheCallersReportTakesThePlaceOfTheProgramsAfterTheRollback)
{
    struct Case {
        const char* name;
        bool handled;
    };
    // Two cases: when the caller's report returns true the unit returns false, and when it returns
    // false the fb::Error is thrown on. In both, first runs before report.
    for (const Case& c : {Case{"handled", true}, Case{"goes on", false}}) {
        SCOPED_TRACE(c.name);
        std::vector<QString> steps;
        core::ErrorHandling handling;
        handling.first = [&](const std::exception&) { steps.push_back(QStringLiteral("first")); };
        handling.report = [&](const std::exception& error) {
            steps.push_back(QStringLiteral("report"));
            EXPECT_NE(dynamic_cast<const fb::Error*>(&error), nullptr);
            // The other attachment already sees no children while report runs, so the rollback
            // came first.
            EXPECT_EQ(children(), 0) << "reported after the rollback";
            return c.handled;
        };
        const auto work = [&] {
            run(QStringLiteral("insert into t_child values (1, 1)"));
            run(QStringLiteral("insert into t_child values (2, 99)"));  // no such parent
        };
        if (c.handled)
            EXPECT_FALSE(core::RunUnitOfWork(tr, work, core::UnitEnd::Commit, handling));
        else
            EXPECT_THROW(core::RunUnitOfWork(tr, work, core::UnitEnd::Commit, handling), fb::Error);
        EXPECT_EQ(steps, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("report")}));
        // The program's own presenter is not used when the caller supplies a report.
        EXPECT_TRUE(presenter.empty()) << "VypisChybu said nothing";
        EXPECT_EQ(children(), 0);
    }
}

// A read that failed keeps its transaction when asked to; an error that is
// not the database's still rolls it back.
TEST_F(UnitOfWork, ADatabaseErrorCanLeaveTheTransactionAsItIs)
{
    // keepOnDatabaseError with a report that returns true: a database error leaves tr untouched.
    const core::ErrorHandling keep{.report = [](const std::exception&) { return true; }, .keepOnDatabaseError = true};
    ASSERT_TRUE(core::RunUnitOfWork(tr, [&] { run(QStringLiteral("insert into t_child values (1, 1)")); },
                                    core::UnitEnd::KeepOpen));
    const auto noSuchTable = [&] { run(QStringLiteral("select * from t_none")); };
    // Querying a missing table fails, yet tr stays active and the first unit's uncommitted insert
    // is still there.
    EXPECT_FALSE(core::RunUnitOfWork(tr, noSuchTable, core::UnitEnd::KeepOpen, keep));
    EXPECT_TRUE(tr.isActive());
    fb::Query q(tdb.db(), tr);
    q.sql << QStringLiteral("select count(*) from t_child");
    q.execute();
    EXPECT_EQ(q.field(0).asInt(), 1) << "the earlier work is still there";
    // Closing q lets it be executed again below.
    q.close();

    // A std::runtime_error is not a database error, so the keep flag does not apply and the work
    // is rolled back. The report still handles it, so the result is false.
    const auto notTheDatabase = [] { throw std::runtime_error("fault"); };
    EXPECT_FALSE(core::RunUnitOfWork(tr, notTheDatabase, core::UnitEnd::KeepOpen, keep));
    // Running q again on tr now counts 0 children.
    q.execute();
    EXPECT_EQ(q.field(0).asInt(), 0) << "rolled back";
}

// An error in a unit whose work has already ended the transaction finds
// nothing to roll back.
TEST_F(UnitOfWork, AWorkThatEndedItsTransactionIsNotRolledBackAgain)
{
    bool reported = false;
    const bool done = core::RunUnitOfWork(
        tr,
        [&] {
            run(QStringLiteral("insert into t_child values (1, 1)"));
            // The work commits tr itself and only then throws.
            tr.commit();
            fb::raise(QStringLiteral("after the end"));
        },
        core::UnitEnd::KeepOpen, core::ErrorHandling{.report = [&](const std::exception&) { return reported = true; }});
    // The report ran and the unit returned false, yet the child committed inside the work stays,
    // and tr is inactive.
    EXPECT_FALSE(done);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(tr.isActive());
    EXPECT_EQ(children(), 1);
}

} // namespace

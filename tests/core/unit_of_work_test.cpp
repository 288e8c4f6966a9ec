// The unit of work on a real database: what it commits, what a reported error
// leaves behind, what goes on to the exception report.
#include "core/unit_of_work.h"

#include "core/kvo_unit.h"
#include "core/my_units_errors.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

using testsupport::RecordingPresenter;
using testsupport::TestDatabase;

namespace {

class UnitOfWork : public ::testing::Test {
protected:
    UnitOfWork()
        : tr(tdb.db())
    {
        tdb.exec(QStringLiteral("create table t_parent (id integer not null primary key)"));
        tdb.exec(QStringLiteral("create table t_child (id integer not null primary key, p integer, "
                                "constraint fk_t_child foreign key (p) references t_parent (id))"));
        tdb.exec(QStringLiteral("insert into t_parent values (1)"));
        tr.params = core::WriteTransaction();
    }

    void run(const QString& sql)
    {
        fb::Query q(tdb.db(), tr);
        q.sql << sql;
        q.execute();
    }

    // Rows as another workstation sees them.
    int children()
    {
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
            run(QStringLiteral("insert into t_child values (2, 99)"));  // no such parent
        },
        core::UnitEnd::Commit, [&](const std::exception&) { shownBeforeFailure = presenter.count(); });
    EXPECT_FALSE(done);
    EXPECT_EQ(shownBeforeFailure, 0) << "the failure hook runs before the report";
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().code, kEntryNotFound);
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
    tdb.exec(QStringLiteral("create table t_lock (id integer not null primary key)"));
    tdb.exec(QStringLiteral("insert into t_lock values (1)"));
    tdb.exec(QStringLiteral("create trigger t_child_ai for t_child after insert as "
                            "begin rdb$set_context('USER_TRANSACTION', 'CHILD', 1); end"));
    tdb.exec(QStringLiteral("create trigger t_commit on transaction commit as begin "
                            "if (rdb$get_context('USER_TRANSACTION', 'CHILD') is not null) then "
                            "update t_lock set id = id; end"));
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
    EXPECT_EQ(presenter.last().code, 335544345) << presenter.last().text.toStdString();
    EXPECT_FALSE(tr.isActive()) << "the failed transaction is ended, not retained";
    EXPECT_EQ(children(), 0);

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
                                         run(QStringLiteral("insert into t_child values (2, :P)"));
                                     }),
                 fb::UnboundParameter);
    EXPECT_TRUE(presenter.empty());
    EXPECT_EQ(children(), 0);
}

TEST_F(UnitOfWork, AListKeepsItsResultOpenOnTheReadTransaction)
{
    tr.params = core::ListReadTransaction();
    fb::Query list(tdb.db(), tr);
    EXPECT_TRUE(core::RunUnitOfWork(
        tr,
        [&] {
            list.sql << QStringLiteral("select id from t_parent");
            list.execute();
        },
        core::UnitEnd::KeepOpen));
    EXPECT_TRUE(tr.isActive());
    ASSERT_FALSE(list.eof());
    EXPECT_EQ(list.field(0).asInt(), 1);
    // Read-only: the server refuses a write in it.
    EXPECT_THROW(run(QStringLiteral("insert into t_parent values (2)")), fb::Error);
}

} // namespace

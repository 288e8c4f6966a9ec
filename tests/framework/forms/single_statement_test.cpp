#include "framework/forms/single_statement.h"

#include "platform/fb/error.h"
#include "tests/framework/forms/list_window_fixture.h"

using namespace formstest;

namespace {

class SingleStatement : public ListFixture {};

TEST_F(SingleStatement, ExecSqlCommitsOrReportsOrPassesTheErrorOn)
{
    contacts({QStringLiteral("Adam")});
    note(1, QStringLiteral("t"), 1, 9);
    EXPECT_TRUE(ExecSQL(db.db(), QStringLiteral("update adresar set mesto='Nitra' where jedin=1")));
    EXPECT_EQ(db.scalar(QStringLiteral("select mesto from adresar where jedin=1")).toString(), QStringLiteral("Nitra"));

    // A customer with an order: reported as message 2002, nothing deleted.
    EXPECT_FALSE(ExecSQL(db.db(), QStringLiteral("delete from adresar where jedin=1")));
    EXPECT_EQ(presenter.last().code, 2002);
    EXPECT_EQ(count(QStringLiteral("select count(*) from adresar")), 1);

    // An error VypisChybu does not handle goes on to the caller.
    EXPECT_THROW(ExecSQL(db.db(), QStringLiteral("delete from nijaka_tabulka")), fb::Error);
}

} // namespace

/*
 * Checks that db::splitScript cuts a script at terminators only outside string literals and
 * comments, follows SET TERM, and drops SET TERM and commit lines. Statements come back without
 * terminators or comments.
 */
#include "db/sql_script.h"

#include <gtest/gtest.h>

TEST(SqlScript, SplitsOnTerminatorsOutsideLiteralsAndComments)
{
    const QString script = QStringLiteral(
        "create table a (x varchar(5));\n"
        "/* a; comment */ insert into a values ('x;y');\n"
        "-- line; comment\n"
        "SET TERM ^ ;\n"
        "create trigger t for a before insert as begin new.x = 'a;b'; end^\n"
        "SET TERM ; ^\n"
        "commit;\n"
        "insert into a values ('it''s');\n"
        "COMMIT WORK;");
    const QStringList statements = db::splitScript(script);
    // Nine source lines give four statements.
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], QStringLiteral("create table a (x varchar(5))"));
    EXPECT_EQ(statements[1], QStringLiteral("insert into a values ('x;y')"));
    EXPECT_EQ(statements[2], QStringLiteral("create trigger t for a before insert as begin new.x = 'a;b'; end"));
    EXPECT_EQ(statements[3], QStringLiteral("insert into a values ('it''s')"));
}

/*
 * Table-driven checks of fb::toPositional, which turns :NAME parameters into ? markers and lists
 * their names in order, repeating a name for each use. Text in single quotes, double-quoted
 * identifiers, line and block comments, and a colon followed by a space are left alone.
 */
#include "platform/fb/sql_params.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* sql;
    const char* text;
    QStringList names;
};

class ToPositional : public ::testing::TestWithParam<Case> {};

TEST_P(ToPositional, ReplacesOnlyRealParameters)
{
    const Case& c = GetParam();
    const fb::PositionalSql out = fb::toPositional(QString::fromUtf8(c.sql));
    EXPECT_EQ(out.text, QString::fromUtf8(c.text));
    EXPECT_EQ(out.names, c.names);
}

// Names come back upper-cased, so :b gives B, and letters beyond ASCII, as in ÚČET, count as part
// of a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToPositional,
    ::testing::Values(
        Case{"select * from t where a=:A and b=:b", "select * from t where a=? and b=?", {"A", "B"}},
        Case{"where :X is null or x = :x", "where ? is null or x = ?", {"X", "X"}},
        Case{"select ':NOT' from t where a=:YES", "select ':NOT' from t where a=?", {"YES"}},
        Case{"select 'it''s :NOT' from t", "select 'it''s :NOT' from t", {}},
        Case{"select \"A:B\" from t", "select \"A:B\" from t", {}},
        Case{"select 1 -- :NOT\nfrom t where a=:P1", "select 1 -- :NOT\nfrom t where a=?", {"P1"}},
        Case{"select /* :NOT */ 1 from t where a=:ÚČET", "select /* :NOT */ 1 from t where a=?", {"ÚČET"}},
        Case{"insert into t values (:A,:B)", "insert into t values (?,?)", {"A", "B"}},
        Case{"select a : b from t", "select a : b from t", {}}));

} // namespace

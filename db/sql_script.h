#pragma once

#include <QString>
#include <QStringList>

namespace fb {
class Database;
}

namespace db {

// Splits an isql-style script into statements: ";" ends a statement unless
// "SET TERM" chose another terminator; literals and comments are respected.
// The SET TERM lines themselves are not statements.
QStringList splitScript(const QString& script);

// Runs every statement of the script, each in a transaction of its own
// (DDL becomes usable only after its commit), without parameter substitution.
void runScript(fb::Database& database, const QString& script);

} // namespace db

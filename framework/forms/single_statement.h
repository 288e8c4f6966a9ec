#pragma once

#include <QString>

namespace fb {
class Database;
}

// Runs one statement in a transaction of its own on database; false when it
// failed with an error VypisChybu reported. Unreported errors are rethrown.
bool ExecSQL(fb::Database& database, const QString& text);

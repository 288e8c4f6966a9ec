#pragma once

#include <QString>

namespace db {

// The base schema script (before upgrade 1).
QString baseSchemaScript();

// Creates a new database file holding the base schema. Throws fb::Error.
void createBaseDatabase(const QString& path, const QString& user, const QString& password);

} // namespace db

#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// The SQL text with every named parameter ":NAME" outside string literals,
// quoted identifiers and comments replaced by "?", and the names in order of
// appearance (upper-cased; one name may appear several times).
struct PositionalSql {
    QString text;
    QStringList names;
};

PositionalSql toPositional(const QString& sql);

} // namespace fb

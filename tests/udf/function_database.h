#pragma once

// A fresh database (no base schema) whose server functions are declared by
// udf/vermo_udf.sql (the legacy library) or udf/vermo_udr.sql (the UDR
// module), so that the same SQL can run through either.

#include "platform/fb/database.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <optional>
#include <ostream>

namespace udftest {

enum class Interface { Udf, Udr };

std::ostream& operator<<(std::ostream& out, Interface i);

// Runs a declaration script as isql would, each statement committed.
void declareFunctions(fb::Database& database, Interface i);

// What one select gives: the first row's first column as raw bytes (text and
// blobs as stored, numbers in decimal), nullopt for NULL, or the error.
struct Outcome {
    std::optional<QByteArray> bytes;
    std::optional<QString> error;

    bool operator==(const Outcome& other) const
    {
        // Both fail, or both give the same value.
        return error.has_value() == other.error.has_value() && (error || bytes == other.bytes);
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o);

class FunctionDatabase {
public:
    explicit FunctionDatabase(Interface i);

    fb::Database& db() { return m_db; }
    Interface interface() const { return m_interface; }

    // The outcome of a select; params bind named parameters (a QByteArray
    // passes its bytes as they are into a blob parameter).
    Outcome select(const QString& sql, const QVariantMap& params = {});
    // The value of one expression, by a select from rdb$database.
    Outcome value(const QString& expression) { return select(QStringLiteral("select %1 from rdb$database").arg(expression)); }
    void exec(const QString& sql, const QVariantMap& params = {});

private:
    Interface m_interface;
    QTemporaryDir m_dir;
    fb::Database m_db;
};

}  // namespace udftest

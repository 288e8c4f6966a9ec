#include "base_schema.h"

#include "sql_script.h"

#include "platform/fb/database.h"

#include <QFile>

// Resources of a static library must be registered by hand.
static void initDbResources()
{
    Q_INIT_RESOURCE(db);
}

namespace db {

QString baseSchemaScript()
{
    initDbResources();
    QFile file(QStringLiteral(":/db/base_schema.sql"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

void createBaseDatabase(const QString& path, const QString& user, const QString& password)
{
    fb::Database::createDatabase(path, user, password);
    try {
        fb::Database database;
        database.databaseName = path;
        database.params << QStringLiteral("USER_NAME=%1").arg(user) << QStringLiteral("PASSWORD=%1").arg(password)
                        << QStringLiteral("lc_ctype=WIN1250");
        database.open();
        runScript(database, baseSchemaScript());
        database.close();
    } catch (...) {
        // A half-built database would pass for a real one at the next start.
        QFile::remove(path);
        throw;
    }
}

} // namespace db

#include "base_schema.h"

#include "sql_script.h"

#include "platform/fb/database.h"
#include "platform/fb/services.h"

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

namespace {

// A half-built database would pass for a real one at the next run: it goes.
// On a server only the server can remove it, through an attachment.
void removeHalfBuilt(const QString& path, fb::Database& database)
{
    QString host;
    QString file;
    fb::splitDatabasePath(path, host, file);
    if (host.isEmpty()) {
        database.close();
        QFile::remove(path);
        return;
    }
    if (!database.isConnected())
        database.open();
    ISC_STATUS_ARRAY status;
    isc_drop_database(status, database.handle());
}

} // namespace

void createBaseDatabase(const QString& path, const QString& user, const QString& password)
{
    fb::Database::createDatabase(path, user, password);
    fb::Database database;
    database.databaseName = path;
    database.params << QStringLiteral("USER_NAME=%1").arg(user) << QStringLiteral("PASSWORD=%1").arg(password)
                    << QStringLiteral("lc_ctype=WIN1250");
    try {
        database.open();
        runScript(database, baseSchemaScript());
        database.close();
    } catch (...) {
        try {
            removeHalfBuilt(path, database);
        } catch (const std::exception&) {
            // The error that stopped the build is the one to report.
        }
        throw;
    }
}

} // namespace db

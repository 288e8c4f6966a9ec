/*
 * Turns database names given on the command line into absolute local paths or leaves server names
 * as given, checks whether a database is already there, and creates new ones. Local names are
 * handled through the file system and server names through an engine connection. createDatabase
 * checks that the database is missing, makes the local folder, then calls CreateSupportedDatabase.
 * That call builds the base schema and runs the upgrade catalogue up to SupportedVersion(). Engine
 * errors come back as a message in the program's words rather than as exceptions.
 */
#include "shell/database_command.h"

#include "core/connection_recovery.h"
#include "core/messages.h"
#include "db/base_schema.h"
#include "db/upgrade_catalogue.h"
#include "shell/upgrade_runner.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/fb/services.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

// Message: the server cannot load the server library; nothing was made.
constexpr int kServerLibraryMissing = 3050;

// Each variable falls back on its own, and an empty one counts as unset: ISC_USER set with no
// ISC_PASSWORD gives that user with the default password.
AdminLogin administratorLogin()
{
    const QString user = qEnvironmentVariable("ISC_USER");
    const QString password = qEnvironmentVariable("ISC_PASSWORD");
    return {user.isEmpty() ? QStringLiteral("SYSDBA") : user,
            password.isEmpty() ? QStringLiteral("masterkey") : password};
}

QString commandLineDatabase(const QString& argument)
{
    QString host;
    QString file;
    fb::splitDatabasePath(argument, host, file);
    // For example "data/x.fdb" becomes absolute against the current folder, while "srv:/db/x.fdb"
    // comes back unchanged because splitDatabasePath found a host.
    return host.isEmpty() ? QFileInfo(file).absoluteFilePath() : argument;
}

namespace {

// The base schema's trigger calls the server library: a server that may not
// load it (Debian's UdfAccess = None) or does not find it fails there.
bool serverLibraryRefused(const fb::Error& e)
{
    // Recognised only by the engine's message text naming either identifier, in any letter case;
    // the error code is not consulted.
    return e.message().contains(QLatin1String("Vermo_UDF"), Qt::CaseInsensitive)
           || e.message().contains(QLatin1String("UpperKvo2"), Qt::CaseInsensitive);
}

QString serverLibraryMessage(const QString& database, const fb::Error& e)
{
    QString text;
    GetErrorMessageString(kServerLibraryMissing, text);
    text.replace(QLatin1String("%1"), database).replace(QLatin1String("%2"), e.message());
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

// A local file is only tested for existence, never opened. For a server, a successful open and
// close is the answer.
bool databaseExists(const QString& database, const AdminLogin& login)
{
    QString host;
    QString file;
    fb::splitDatabasePath(database, host, file);
    if (host.isEmpty())
        return QFileInfo::exists(file);
    fb::Database db;
    db.databaseName = database;
    db.params = {QStringLiteral("USER_NAME=") + login.user, QStringLiteral("PASSWORD=") + login.password};
    try {
        db.open();
    } catch (const fb::Error& e) {
        // The server's own I/O error on open: it has no such file.
        if (e.errorCode() == 335544344 && e.message().contains(QLatin1String("No such file")))
            return false;
        // Any other open error goes to the caller, so an unreachable server or a refused login is
        // never reported as a missing database.
        throw;
    }
    db.close();
    return true;
}

QString createDatabase(const QString& database, const AdminLogin& login)
{
    QString host;
    QString file;
    fb::splitDatabasePath(database, host, file);
    // The existence check is inside the try, so a server that cannot be asked gets the same
    // failure message as a failed creation.
    try {
        if (databaseExists(database, login))
            return QStringLiteral("Databáza %1 už existuje.").arg(database);
        // A server makes its own file; its folder must be there on the server.
        if (host.isEmpty())
            QDir().mkpath(QFileInfo(file).absolutePath());
        CreateSupportedDatabase(database, login.user, login.password);
    } catch (const fb::Error& e) {
        // The library message is used only for a server; a local failure of the same kind gets the
        // general text built with OpenFailureReason.
        if (!host.isEmpty() && serverLibraryRefused(e))
            return serverLibraryMessage(database, e);
        return QStringLiteral("Databázu %1 nie je možné vytvoriť.\n%2").arg(database, core::OpenFailureReason(e));
    }
    return {};
}

// The base schema must exist before the attach. The upgrade's line output goes to an empty
// callback, and the attachment is closed only when nothing throws.
bool CreateSupportedDatabase(const QString& database, const QString& user, const QString& password)
{
    db::createBaseDatabase(database, user, password);
    fb::Database IBD;
    AttachAs(IBD, database, user, password);
    db::MemoryTable md;
    db::loadUpgradeCatalogue(md);
    UpgradeRun run(IBD, md, [](const QString&) {});
    const int supported = SupportedVersion();
    // True only when the run reports success and the version read back equals SupportedVersion(),
    // so an early stop gives false.
    const bool whole = run.run(supported) && run.ZistiVerziu() == supported;
    IBD.close();
    return whole;
}

} // namespace shell

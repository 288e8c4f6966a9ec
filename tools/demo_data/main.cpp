// demo-data [DATABASE]: creates the database when it is missing (on its server
// for "host[/port]:path"), brings it (default: the program's own) to the
// version the program supports, then fills it with the demo data set.
// A server's login: ISC_USER and ISC_PASSWORD.
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "core/connection_recovery.h"
#include "platform/fb/error.h"
#include "shell/database_command.h"
#include "shell/upgrade_command.h"
#include "tools/demo_data/demo_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
    const QString path = argc > 1 ? shell::commandLineDatabase(QString::fromLocal8Bit(argv[1]))
                                  : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Data/Vovezaduva.fdb"));
    const shell::AdminLogin login = shell::administratorLogin();
    const QString& user = login.user;
    const QString& password = login.password;
    try {
        if (!shell::databaseExists(path, login)) {
            const QString failure = shell::createDatabase(path, login);
            if (!failure.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(failure));
                return 1;
            }
        }
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("Databázu %1 nie je možné otvoriť.\n%2")
                                                    .arg(path, core::OpenFailureReason(e))));
        return 1;
    }
    // The data set is written for the supported schema: an older database is
    // upgraded first, a newer one is left alone.
    if (shell::upgradeDatabase(path, user, password) != 0) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("Databáza %1 nie je vo verzii, ktorú program podporuje.").arg(path)));
        return 1;
    }
    try {
        fb::Database db;
        db.databaseName = path;
        db.params = {QStringLiteral("USER_NAME=") + user, QStringLiteral("PASSWORD=") + password, QStringLiteral("lc_ctype=WIN1250")};
        db.open();
        demodata::fill(db);
        std::printf("%s\n", qPrintable(QStringLiteral("Demo data written to %1").arg(path)));
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

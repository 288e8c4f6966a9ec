// demo-data [--scale N] [DATABASE]: creates the database when it is missing
// (on its server for "host[/port]:path"), brings it (default: the program's
// own) to the version the program supports, then fills it with the demo data
// set; with --scale, with a firm's ten years of data at that size (N serial
// numbers, N/10 addresses, N/5 orders, complaints, service jobs and work
// entries, N/2 journal and mail entries). A server's login: ISC_USER and
// ISC_PASSWORD.
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "core/connection_recovery.h"
#include "platform/fb/error.h"
#include "shell/database_command.h"
#include "shell/upgrade_command.h"
#include "tools/demo_data/demo_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
    // Only --scale N and one database: anything else (--help, a mistyped
    // option) shows the usage rather than becoming a database file's name.
    const QStringList args = app.arguments().mid(1);
    int scale = 0;
    QStringList databases;
    bool usage = false;
    for (qsizetype i = 0; i < args.size() && !usage; ++i) {
        if (args[i] == QStringLiteral("--scale")) {
            bool ok = false;
            scale = args.value(i + 1).toInt(&ok);
            usage = !ok || scale < 10;
            ++i;
        } else if (args[i].startsWith(QLatin1Char('-'))) {
            usage = true;
        } else {
            databases << args[i];
        }
    }
    if (usage || databases.size() > 1) {
        std::fprintf(stderr, "usage: demo-data [--scale N] [DATABASE]\n"
                             "  --scale N   a firm's ten years at that size (N at least 10)\n"
                             "  DATABASE    a file, or host[/port]:path on a server (default: the program's own)\n");
        return 2;
    }
    const QString path = !databases.isEmpty() ? shell::commandLineDatabase(databases.first())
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
    // A database that cannot be opened (another program holds the file, the
    // login is refused) is said as such, not as a version it does not have.
    try {
        fb::Database probe;
        probe.databaseName = path;
        probe.params = {QStringLiteral("USER_NAME=") + user, QStringLiteral("PASSWORD=") + password};
        probe.open();
        probe.close();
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
        // A large load: its index pages stay in a big cache (256 MB at 8 KB pages).
        if (scale > 0)
            db.params << QStringLiteral("num_buffers=32768");
        db.open();
        demodata::Counts counts = scale > 0 ? demodata::Counts::scaled(scale) : demodata::Counts{};
        QElapsedTimer clock;
        clock.start();
        counts.progress = [&clock](const QString& table, int done, int total) {
            std::fprintf(stderr, "\r%-18s %9d / %-9d %6.0f s", qPrintable(table), done, total, clock.elapsed() / 1000.0);
            if (done == total)
                std::fprintf(stderr, "\n");
            std::fflush(stderr);
        };
        demodata::fill(db, counts);
        std::printf("%s\n", qPrintable(QStringLiteral("Demo data written to %1 in %2 s")
                                           .arg(path)
                                           .arg(clock.elapsed() / 1000.0, 0, 'f', 0)));
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "\n%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

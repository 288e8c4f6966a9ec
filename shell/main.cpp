// Start-up of the program. For now: create a database on request, or open the
// configured embedded database and say which one it opened.
#include "db/base_schema.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "shell/upgrade_command.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <cstdio>

namespace {

// Command-line work for administrators runs without a display.
bool isCommandLineRun(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--create-database") || arg == "--help" || arg == "-h" || arg == "--upgrade" ||
            arg == "--version")
            return true;
    }
    return false;
}

int runCommandLine()
{
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption createOption(QStringLiteral("create-database"),
                                    QStringLiteral("Create a new database file with the base schema and exit."),
                                    QStringLiteral("FILE"));
    parser.addOption(createOption);
    parser.process(*QCoreApplication::instance());

    if (parser.isSet(createOption)) {
        const QString file = QFileInfo(parser.value(createOption)).absoluteFilePath();
        try {
            QDir().mkpath(QFileInfo(file).absolutePath());
            db::createBaseDatabase(file, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        } catch (const fb::Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
        return 0;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (isCommandLineRun(argc, argv)) {
        QCoreApplication app(argc, argv);
        fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
        if (shell::isUpgradeCommand(app.arguments()))
            return shell::runUpgradeCommand(app.arguments());
        return runCommandLine();
    }
    QApplication app(argc, argv);
    fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));

    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Data/Vovezaduva.fdb"));
    QLabel label;
    try {
        fb::Database database;
        database.databaseName = path;
        database.params << QStringLiteral("USER_NAME=SYSDBA") << QStringLiteral("PASSWORD=masterkey")
                        << QStringLiteral("lc_ctype=WIN1250");
        database.open();
        label.setText(QStringLiteral("Databáza: %1").arg(database.serverFileName()));
    } catch (const fb::Error& e) {
        label.setText(e.message());
    }
    label.setMinimumSize(480, 120);
    label.show();
    return app.exec();
}

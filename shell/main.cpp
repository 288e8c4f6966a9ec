// Start-up of the program: one copy per user, the main window with its
// connection, and the exception report behind every event handler.
// Administrators' command-line work (--create-database, --upgrade, --version,
// --backup, --restore) runs without a window.
#include "db/base_schema.h"
#include "framework/forms/quick_print_report.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/fb/services.h"
#include "platform/single_instance.h"
#include "shell/backup_command.h"
#include "shell/button_icons.h"
#include "shell/database_command.h"
#include "shell/exception_dialog.h"
#include "shell/main_window.h"
#include "shell/qt_translation.h"
#include "shell/product_info.h"
#include "shell/upgrade_command.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

// Set once the end of the session was received (on the main thread).
bool sessionEnded = false;
// Set by the main thread when it takes the end of the session in hand.
std::atomic<bool> sessionEndTaken{false};

// The session ends (logout, shutdown: SIGTERM or SIGHUP; Ctrl+C in a
// terminal): the main window agrees and the program ends. The signals are
// blocked in every thread, the database engine's included (a signal arriving
// in one of its threads leaves it spinning at detach), and one thread of our
// own waits for them.
void watchEndOfSession()
{
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&endSignals, signal);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    std::thread([endSignals] {
        for (;;) {
            int received = 0;
            if (sigwait(&endSignals, &received) != 0)
                return;
            QCoreApplication* app = QCoreApplication::instance();
            if (app) {
                QMetaObject::invokeMethod(app, [] {
                    sessionEndTaken = true;
                    sessionEnded = true;
                    if (frmMain)
                        frmMain->WMQueryEndSession();
                    // Every event loop ends, a modal window's too, also before
                    // the main loop runs (the upgrade window at start-up);
                    // windows opened after this close at once.
                    QCoreApplication::exit(0);
                }, Qt::QueuedConnection);
            }
            // A main thread waiting for a server that does not answer cannot
            // take it: nothing is written while attaching, so the end is at once.
            while (app && !sessionEndTaken) {
                if (fb::attachInProgress())
                    std::_Exit(0);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }).detach();
}

bool isCommandLineRun(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--create-database") || arg == "--help" || arg == "-h" || arg == "--upgrade"
            || arg == "--version"
            || arg == "--backup" || arg == "--restore")
            return true;
    }
    return false;
}

int runCommandLine()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(shell::product::description());
    parser.addHelpOption();
    QCommandLineOption createOption(QStringLiteral("create-database"),
                                    QStringLiteral("Create a new database file at the supported version and exit."),
                                    QStringLiteral("FILE"));
    parser.addOption(createOption);
    parser.addOption(QCommandLineOption(QStringLiteral("upgrade"),
                                        QStringLiteral("Bring the configured database to the supported version.")));
    parser.addOption(QCommandLineOption(QStringLiteral("version"),
                                        QStringLiteral("Print the program and database versions.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("backup"),
        QStringLiteral("Back the configured database up into FILE (default: a dated file in the backups folder), "
                       "with FILE.sha256 beside it.")));
    parser.addOption(QCommandLineOption(QStringLiteral("restore"),
                                        QStringLiteral("Restore the configured database from FILE; the database "
                                                       "it replaces is backed up into the backups folder first."),
                                        QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(QStringLiteral("allow-unchecked"),
                                        QStringLiteral("With --restore: restore a file that neither its checksum "
                                                       "file nor the database vouches for.")));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The backup file of --backup."), QStringLiteral("[FILE]"));
    parser.process(*QCoreApplication::instance());

    if (shell::isBackupCommand(QCoreApplication::arguments()))
        return shell::runBackupCommand(QCoreApplication::arguments());
    if (shell::isUpgradeCommand(QCoreApplication::arguments()))
        return shell::runUpgradeCommand(QCoreApplication::arguments());
    if (parser.isSet(createOption)) {
        const QString database = shell::commandLineDatabase(parser.value(createOption));
        const QString failure = shell::createDatabase(database, shell::administratorLogin());
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure));
            return 1;
        }
        return 0;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (QLocale::system().name() == QLatin1String("C"))
        QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));

    if (isCommandLineRun(argc, argv)) {
        QCoreApplication app(argc, argv);
        fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
        const int code = runCommandLine();
        // Every attachment is gone by now; the engine's threads end before the library is unloaded.
        fb::shutdownEngine();
        return code;
    }

    // Before any other thread exists, so that all of them inherit the blocked endSignals.
    watchEndOfSession();
    shell::TApplication app(argc, argv);
    // The main window decides when the program ends; a module window closing
    // while the main window is hidden must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    shell::InstallQtTranslation(app);

    platform::SingleInstance instance(QStringLiteral("Vovezaduva"));
    if (instance.otherInstanceActivated())
        return 0;

    QGuiApplication::setApplicationDisplayName(shell::product::title());
    QApplication::setWindowIcon(shell::applicationIcon());
    fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
    shell::InitializeHandler();
    framework::UseReportPreviewForQuickPrints();

    int result = 0;
    {
        TfrmMain window;
        if (sessionEnded) {
            result = 0;  // the session ended while the start-up's windows were open
        } else if (window.endProgram()) {
            result = 1;
        } else {
            QObject::connect(&instance, &platform::SingleInstance::activationRequested, &window, [&window] {
                // A module window open in front: that one comes forward.
                QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
                if (front->isMinimized())
                    front->showNormal();
                front->raise();
                front->activateWindow();
            });
            QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                             [&window](QSessionManager&) { window.WMQueryEndSession(); });
            window.show();
            // --screenshot FILE: the shown main window into a PNG, then the end (for the developers' docs).
            const qsizetype shot = QCoreApplication::arguments().indexOf(QStringLiteral("--screenshot"));
            if (shot > 0 && shot + 1 < QCoreApplication::arguments().size()) {
                const QString file = QCoreApplication::arguments().at(shot + 1);
                QTimer::singleShot(500, &window, [&window, file] {
                    if (!window.grab().save(file))
                        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("Nie je možné zapísať do %1").arg(file)));
                    window.WMQueryEndSession();
                });
            }
            result = QApplication::exec();
        }
    }
    shell::UnInitializeHandler();
    return result;
}

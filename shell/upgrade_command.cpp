/*
 * Runs the database upgrade and the version report from the command line, without a window.
 * runUpgradeCommand answers --version from the program's file version, or from the built-in
 * version string when that cannot be read. Otherwise it reads the login from the configuration
 * file beside the program and passes it to upgradeDatabase. upgradeDatabase installs a console
 * presenter for the length of the call, attaches, checks that the version can be read and compares
 * the catalogue's row count with the supported version. An UpgradeRun then applies the missing
 * scripts, with its log on stdout. The exit code is 0 only when the database ends at exactly the
 * supported version.
 */
#include "shell/upgrade_command.h"

#include "db/upgrade_catalogue.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "core/messages.h"
#include "core/file_version.h"
#include "core/install_layout.h"
#include "core/program_config.h"
#include "shell/after_connect.h"
#include "shell/upgrade_runner.h"
#include "platform/fb/transaction.h"

#include <QCoreApplication>

#include <cstdio>

namespace shell {
namespace {

void printLine(FILE* out, const QString& text)
{
    // Each line is flushed at once, so it appears as soon as it is written, even when the stream
    // is a pipe or a file and the run fails later.
    std::fprintf(out, "%s\n", text.toUtf8().constData());
    std::fflush(out);
}

// Messages a window would show go to stderr; questions take their default.
class ConsolePresenter : public MessagePresenter {
public:
    int show(const MessageRequest& request) override
    {
        QString text = request.text;
        // Message texts use \r\n breaks, as catalogueCountMessage builds them; the console gets
        // plain \n.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // A numbered message gets a heading line with its number. For example, code 3010 prints
        // "Hlásenie #3010", a blank line, then the text.
        if (request.code != 0)
            text = QStringLiteral("Hlásenie #%1\n\n%2").arg(request.code).arg(text);
        printLine(stderr, text.trimmed());
        // Nothing is asked of the user: a question returns its default answer, so the command
        // never waits for input.
        return request.defaultResult;
    }
};

} // namespace

bool isUpgradeCommand(const QStringList& arguments)
{
    // Either flag anywhere among the arguments selects the command mode; their order does not
    // matter.
    return arguments.contains(QStringLiteral("--upgrade")) || arguments.contains(QStringLiteral("--version"));
}

int upgradeDatabase(const QString& database, const QString& user, const QString& password)
{
    ConsolePresenter presenter;
    // RestorePresenter's destructor puts back the previous presenter on every way out, returns and
    // exceptions alike.
    MessagePresenter* previous = setMessagePresenter(&presenter);
    struct RestorePresenter {
        MessagePresenter* previous;
        ~RestorePresenter() { setMessagePresenter(previous); }
    } restore{previous};

    // Read once, before attaching; every comparison below uses this value.
    const int supported = SupportedVersion();
    try {
        fb::Database IBD;
        AttachAs(IBD, database, user, password);
        {
            // A login that may not read the version is refused as the window refuses it.
            fb::Transaction IBDT(IBD);
            // The transaction is scoped to this block, so it is gone before UpgradeRun starts its
            // own.
            if (!VersionReadable(IBD, IBDT))
                return 1;
        }

        db::MemoryTable md;
        db::loadUpgradeCatalogue(md);
        // With more catalogue rows than the supported version, the mismatch is reported and the
        // upgrade still runs. With fewer, scripts are missing and the command exits with 1: 40
        // rows against supported 42 stops here, while 43 rows goes on.
        if (md.rowCount() != supported) {
            presenter.show({MessageRequest::Style::Red, catalogueCountMessage(md.rowCount(), supported), mtError});
            if (md.rowCount() < supported)
                return 1;
        }

        UpgradeRun run(IBD, md, [](const QString& line) { printLine(stdout, line); });
        const int before = run.ZistiVerziu();
        // A database already at or past the supported version is not touched; only the version
        // read afterwards decides the exit code.
        if (before < supported)
            run.run(supported);
        const int after = run.ZistiVerziu();
        if (after == supported)
            return 0;
        QString text;
        // A database newer than the program gets message 3009; one still older after the run gets
        // 3010. The text is a printf format that takes the found version and the supported
        // version, in that order.
        GetErrorMessageString(after > supported ? 3009 : 3010, text);
        presenter.show({MessageRequest::Style::Red, QString::asprintf(text.toUtf8().constData(), after, supported),
                        mtError});
        return 1;
    } catch (const fb::Error& e) {
        printLine(stderr, e.message());
    } catch (const std::exception& e) {
        printLine(stderr, QString::fromLocal8Bit(e.what()));
    }
    return 1;
}

int runUpgradeCommand(const QStringList& arguments)
{
    // --version wins when both flags are given, and nothing is attached.
    if (arguments.contains(QStringLiteral("--version"))) {
        int major = 0, minor = 0, release = 0, build = 0;
        QString text;
        if (!GetFileVer(QCoreApplication::applicationFilePath(), major, minor, release, build, text))
            text = QStringLiteral(VOVEZADUVA_VERSION);
        printLine(stdout, QStringLiteral("Vovezaduva %1").arg(text));
        printLine(stdout, QStringLiteral("Podporovaná verzia databázy: %1").arg(SupportedVersion()));
        return 0;
    }
    // The configuration file beside the program, read as the login reads it
    // but left as it is.
    TProgramConfig config;
    config.IniFile = core::configurationFileOf(QCoreApplication::applicationFilePath());
    core::ReadLogin(config, core::dataFolderOf(QCoreApplication::applicationFilePath()), false);
    return upgradeDatabase(config.Database, config.UserName, config.Password);
}

} // namespace shell

#include "shell/upgrade_command.h"

#include "db/upgrade_catalogue.h"
#include "platform/fb/database.h"
#include "platform/fb/error.h"
#include "platform/ini_file.h"
#include "shell/kvo_unit.h"
#include "shell/upgrade_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace shell {
namespace {

void printLine(FILE* out, const QString& text)
{
    std::fprintf(out, "%s\n", text.toUtf8().constData());
    std::fflush(out);
}

// Messages a window would show go to stderr; questions take their default.
class ConsolePresenter : public MessagePresenter {
public:
    int show(const MessageRequest& request) override
    {
        QString text = request.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (request.code != 0)
            text = QStringLiteral("Hlásenie #%1\n\n%2").arg(request.code).arg(text);
        printLine(stderr, text.trimmed());
        return request.defaultResult;
    }
};

struct Login {
    QString database;
    QString user;
    QString password;
};

// The connection keys of the configuration file beside the program, with the
// defaults the login uses; the file itself is left as it is.
Login configuredLogin()
{
    const QString dir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString ini = program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".ini");
    // The program's own reader: a value is the rest of its line, as written.
    const platform::IniFile file(ini);
    auto read = [&file](const char* key, const QString& fallback) {
        const QString value = file.readString(QStringLiteral("Settings"), QLatin1String(key));
        return value.isEmpty() ? fallback : value;
    };
    Login login;
    login.database = read("Database", dir + QStringLiteral("Data/Vovezaduva.fdb"));
    login.user = read("User_Name", QStringLiteral("SYSDBA"));
    login.password = read("Password", QStringLiteral("plovinder"));
    return login;
}

} // namespace

bool isUpgradeCommand(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--upgrade")) || arguments.contains(QStringLiteral("--version"));
}

int upgradeDatabase(const QString& database, const QString& user, const QString& password)
{
    ConsolePresenter presenter;
    MessagePresenter* previous = setMessagePresenter(&presenter);
    struct RestorePresenter {
        MessagePresenter* previous;
        ~RestorePresenter() { setMessagePresenter(previous); }
    } restore{previous};

    const int supported = SupportedVersion();
    try {
        fb::Database IBD;
        IBD.databaseName = database;
        IBD.params << QStringLiteral("USER_NAME=") + user << QStringLiteral("PASSWORD=") + password
                   << QStringLiteral("lc_ctype=WIN1250");
        IBD.open();

        db::MemoryTable md;
        db::loadUpgradeCatalogue(md);
        if (md.rowCount() != supported) {
            presenter.show({MessageRequest::Style::Red, catalogueCountMessage(md.rowCount(), supported), mtError});
            if (md.rowCount() < supported)
                return 1;
        }

        UpgradeRun run(IBD, md, [](const QString& line) { printLine(stdout, line); });
        const int before = run.ZistiVerziu();
        if (before < supported)
            run.run(supported);
        const int after = run.ZistiVerziu();
        if (after == supported)
            return 0;
        QString text;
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
    if (arguments.contains(QStringLiteral("--version"))) {
        int major = 0, minor = 0, release = 0, build = 0;
        QString text;
        if (!GetFileVer(QCoreApplication::applicationFilePath(), major, minor, release, build, text))
            text = QStringLiteral(VOVEZADUVA_VERSION);
        printLine(stdout, QStringLiteral("Vovezaduva %1").arg(text));
        printLine(stdout, QStringLiteral("Podporovaná verzia databázy: %1").arg(SupportedVersion()));
        return 0;
    }
    const Login login = configuredLogin();
    return upgradeDatabase(login.database, login.user, login.password);
}

} // namespace shell

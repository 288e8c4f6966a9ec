/*
 * Runs backup and restore from the command line. runBackupCommand reads the login and the backups
 * folder from the configuration file. It picks restore when --restore is present and backup
 * otherwise, taking the file from the argument after the option. Both commands run inside
 * reported, which turns a refusal or an error into a line on stderr and exit code 1. Server output
 * goes to stdout line by line.
 */
#include "shell/backup_command.h"

#include "core/install_layout.h"
#include "core/program_config.h"
#include "platform/fb/error.h"
#include "shell/database_backup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace shell {
namespace {

void printLine(FILE* out, const QString& text)
{
    // Each line is flushed at once, so it reaches a pipe or log while the server is still working.
    std::fprintf(out, "%s\n", text.toUtf8().constData());
    std::fflush(out);
}

void toStdout(const QString& line)
{
    printLine(stdout, line);
}

// The value after an option, unless it is the next option.
QString valueAfter(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.indexOf(option);
    // Example: "--backup" alone, or "--backup --allow-unchecked", gives an empty value, and the
    // dated default file is then used.
    if (at < 0 || at + 1 >= arguments.size() || arguments.at(at + 1).startsWith(QLatin1String("--")))
        return {};
    return arguments.at(at + 1);
}

// Runs an operation, printing its refusal or error; the exit code.
int reported(const std::function<int()>& operation)
{
    try {
        return operation();
    } catch (const BackupRefused& e) {
        // The refusal text may hold CRLF line breaks; they are turned into LF for the terminal.
        printLine(stderr, QString(e.text()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } catch (const fb::Error& e) {
        printLine(stderr, e.message());
    } catch (const std::exception& e) {
        printLine(stderr, QString::fromLocal8Bit(e.what()));
    }
    return 1;
}

} // namespace

bool isBackupCommand(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--backup")) || arguments.contains(QStringLiteral("--restore"));
}

int backupCommand(const QString& database, const QString& user, const QString& password, const QString& file,
                  const QString& safetyFolder)
{
    return reported([&] {
        const BackupTarget target = backupTargetOf(database, user, password);
        QString backup = file;
        if (backup.isEmpty()) {
            // With no file given, the name is the database file's base name plus
            // "-yyyyMMdd-HHmmss.fbk" in the safety folder. So "evid.fdb" becomes "evid-" followed
            // by the date, the time and ".fbk".
            backup = QDir(safetyFolder).filePath(QFileInfo(target.databaseFile).completeBaseName()
                                                 + QDateTime::currentDateTime().toString(
                                                     QStringLiteral("-yyyyMMdd-HHmmss'.fbk'")));
        }
        backup = QFileInfo(backup).absoluteFilePath();
        // The target folder is created first, including any missing parents.
        QDir().mkpath(QFileInfo(backup).absolutePath());
        backupDatabase(target, backup, toStdout);
        printLine(stdout, QStringLiteral("Zálohovanie úspešne dokončené: %1").arg(backup));
        return 0;
    });
}

int restoreCommand(const QString& database, const QString& user, const QString& password, const QString& file,
                   const QString& safetyFolder, bool allowUnchecked)
{
    if (file.isEmpty()) {
        printLine(stderr, QStringLiteral("--restore potrebuje záložný súbor."));
        return 1;
    }
    const QString backup = QFileInfo(file).absoluteFilePath();
    // The file is checked before any connection or server work, so a wrong path ends with exit
    // code 1 and nothing else happens.
    if (!QFileInfo::exists(backup)) {
        printLine(stderr, QStringLiteral("Nie je možné vykonať obnovenie databázy, lebo záložný súbor nebol nájdený."));
        return 1;
    }
    return reported([&] {
        UncheckedQuestion unchecked;
        // Without --allow-unchecked the question stays empty; with it, the question is answered
        // yes every time.
        if (allowUnchecked)
            unchecked = [](const QString&) { return true; };
        const RestoreResult result = restoreDatabase(backupTargetOf(database, user, password), backup,
                                                     safetyFolder, toStdout, unchecked);
        if (!result.safetyCopy.isEmpty())
            printLine(stdout, QStringLiteral("Pôvodná databáza bola zálohovaná do %1.").arg(result.safetyCopy));
        // Exit codes: 0 when the database was replaced, 2 when replaced is false, 1 on any error.
        if (!result.replaced) {
            printLine(stderr, restoredBesideMessage(result));
            return 2;
        }
        printLine(stdout, restoredMessage(result).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        return 0;
    });
}

int runBackupCommand(const QStringList& arguments)
{
    // The configuration file beside the program, read as the login reads it but left as it is.
    TProgramConfig config;
    config.IniFile = core::configurationFileOf(QCoreApplication::applicationFilePath());
    core::ReadLogin(config, core::dataFolderOf(QCoreApplication::applicationFilePath()), false);
    // When both options are given, restore wins; --allow-unchecked matters only there.
    if (arguments.contains(QStringLiteral("--restore")))
        return restoreCommand(config.Database, config.UserName, config.Password,
                              valueAfter(arguments, QStringLiteral("--restore")), config.Backups,
                              arguments.contains(QStringLiteral("--allow-unchecked")));
    return backupCommand(config.Database, config.UserName, config.Password,
                         valueAfter(arguments, QStringLiteral("--backup")), config.Backups);
}

} // namespace shell

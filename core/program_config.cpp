/*
 * Reads the program's settings from its INI file into the global ProgramConfig and passes the
 * login on to the database. ReadLogin fills the Settings section's keys and replaces empty ones
 * with defaults under the given folder, ApplyLogin turns them into the database name and
 * connection parameters, and IBDLogin does both in that order, writing the defaults back into the
 * file.
 */
#include "core/program_config.h"

#include "platform/fb/database.h"
#include "platform/fb/services.h"
#include "platform/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The one configuration the whole program reads; the functions below fill it by reference.
TProgramConfig ProgramConfig;

namespace core {
namespace {

const QString kSection = QStringLiteral("Settings");

// A key left empty takes its default, written back into the file when asked.
void takeDefault(platform::IniFile& ini, const char* key, QString& value, const QString& fallback, bool write)
{
    if (!value.isEmpty())
        return;
    value = fallback;
    if (write)
        ini.writeString(kSection, QLatin1String(key), value);
}

} // namespace

QString programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

QString iniFileOf(const QString& programPath)
{
    const QFileInfo info(programPath);
    // "prog.exe" gives "prog.ini", "my.prog.exe" gives "my.prog.ini", and "prog" without a suffix
    // gives "prog.ini", always in the program's own folder.
    const QString name = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/') + name + QStringLiteral(".ini"));
}

void ReadShiftForClose(TProgramConfig& config)
{
    platform::IniFile ini(config.IniFile);
    const QString text = ini.readString(kSection, QStringLiteral("ShiftForClose"));
    // Any stored text is read as a bool with false as fallback; only a missing or empty key is
    // written back as false.
    if (!text.isEmpty()) {
        config.ShiftForClose = ini.readBool(kSection, QStringLiteral("ShiftForClose"), false);
        return;
    }
    ini.writeBool(kSection, QStringLiteral("ShiftForClose"), false);
    config.ShiftForClose = false;
}

void ReadLogin(TProgramConfig& config, const QString& folder, bool writeDefaults)
{
    platform::IniFile ini(config.IniFile);
    config.Database = ini.readString(kSection, QStringLiteral("Database"));
    config.UserName = ini.readString(kSection, QStringLiteral("User_Name"));
    config.Password = ini.readString(kSection, QStringLiteral("Password"));
    config.Reports = ini.readString(kSection, QStringLiteral("Reports"));
    config.Backups = ini.readString(kSection, QStringLiteral("Backups"));

    // Each default applies only to a key read empty, and is written to the file only when
    // writeDefaults is set.
    takeDefault(ini, "Database", config.Database, folder + QDir::toNativeSeparators(QStringLiteral("Data/Vovezaduva.fdb")),
                writeDefaults);
    takeDefault(ini, "User_Name", config.UserName, QStringLiteral("SYSDBA"), writeDefaults);
    takeDefault(ini, "Password", config.Password, QStringLiteral("plovinder"), writeDefaults);
    takeDefault(ini, "Reports", config.Reports, folder + QStringLiteral("Reports"), writeDefaults);
    // ReportsLoad copies Reports after its default is applied, so both start with the same folder.
    config.ReportsLoad = config.Reports;
    takeDefault(ini, "Backups", config.Backups, folder + QStringLiteral("Zalohy"), writeDefaults);
}

void ApplyLogin(const TProgramConfig& config, fb::Database& database)
{
    database.databaseName = config.Database;
    // The connection's character set is fixed to WIN1250, the code page the program decodes its
    // texts from.
    database.params = QStringList{QStringLiteral("USER_NAME=") + config.UserName,
                                  QStringLiteral("PASSWORD=") + config.Password, QStringLiteral("lc_ctype=WIN1250")};
}

void IBDLogin(TProgramConfig& config, fb::Database& database, const QString& folder)
{
    ReadLogin(config, folder, true);
    ApplyLogin(config, database);
}

bool isMissingLocalDatabase(const QString& databaseName)
{
    QString host;
    QString file;
    // A name with a host part or a non-absolute file is never reported missing; only a local
    // absolute path to no existing file returns true.
    fb::splitDatabasePath(databaseName, host, file);
    // A name without a folder is an alias the server resolves itself.
    return host.isEmpty() && QDir::isAbsolutePath(file) && !QFileInfo::exists(file);
}

} // namespace core

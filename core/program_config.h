#pragma once

// The configuration file beside the program and the login it feeds.

#include <QString>

namespace fb {
class Database;
}

struct TProgramConfig {
    QString Reports;
    QString ReportsLoad;  // copy of Reports made at each login, for the report loader
    QString IniFile;
    QString Database;
    QString UserName;
    QString Password;
    bool ShiftForClose = false;
    QString Backups;
};

// Program-wide, filled at start-up and login.
extern TProgramConfig ProgramConfig;

namespace core {

// The folder of the running program with its trailing separator.
QString programFolder();
// The program's own path with its extension replaced by ".ini".
QString iniFileOf(const QString& programPath);

// Reads "ShiftForClose"; when empty or missing writes 0 and takes false.
// Throws platform::IniWriteError when the default cannot be written.
void ReadShiftForClose(TProgramConfig& config);

// Reads the five connection keys; an empty or missing one takes its default,
// which is also written into the file when writeDefaults is set.
// Throws platform::IniWriteError when a default cannot be written.
void ReadLogin(TProgramConfig& config, const QString& folder, bool writeDefaults);

// Gives the connection its name and exactly three login lines.
void ApplyLogin(const TProgramConfig& config, fb::Database& database);

// IBDLogin: reads the five connection keys, writes the default of every empty
// one back into the file (in the order Database, User_Name, Password, Reports,
// Backups), and gives the connection its name and exactly three login lines.
// Throws platform::IniWriteError when a default cannot be written.
void IBDLogin(TProgramConfig& config, fb::Database& database, const QString& folder = programFolder());

// True when the database name is a local absolute path (no host) whose file
// does not exist: a first start on this workstation.
bool isMissingLocalDatabase(const QString& databaseName);

} // namespace core

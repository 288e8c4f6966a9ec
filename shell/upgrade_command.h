#pragma once

// Command-line work for administrators and tests, without a window:
//   --upgrade  brings the configured database to the supported version,
//              printing the upgrade log; exit 0 when it is there, 1 otherwise;
//   --version  prints the program version and the supported database version.

#include <QStringList>

namespace shell {

// True when the arguments ask for --upgrade or --version.
bool isUpgradeCommand(const QStringList& arguments);

// Runs it (a QCoreApplication exists, the engine is configured); the exit code.
int runUpgradeCommand(const QStringList& arguments);

// The upgrade of one database with the log on stdout and messages on stderr;
// the exit code of --upgrade.
int upgradeDatabase(const QString& database, const QString& user, const QString& password);

} // namespace shell

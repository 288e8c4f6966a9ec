#pragma once

// Backup and restore for administrators, without a window:
//   --backup [FILE]  backs the configured database up (FILE, or a dated file
//                    in the backups folder) with its checksum beside it;
//   --restore FILE   restores it as safely as the backup window does; a file
//                    that neither its checksum nor the database vouches for
//                    only with --allow-unchecked.
// One line on stdout per line of the server; exit code 0 only on success.

#include <QStringList>

namespace shell {

bool isBackupCommand(const QStringList& arguments);

// Runs it (a QCoreApplication exists, the engine is configured); the exit code.
int runBackupCommand(const QStringList& arguments);

// The same for a given database and login; safetyFolder takes the dated
// backups (the default backup's folder too).
int backupCommand(const QString& database, const QString& user, const QString& password, const QString& file,
                  const QString& safetyFolder);
int restoreCommand(const QString& database, const QString& user, const QString& password, const QString& file,
                   const QString& safetyFolder, bool allowUnchecked = false);

} // namespace shell

#pragma once

// Backup and restore of the program's database through the server's services,
// made so that a restore cannot put a damaged database in place of a good one:
// a backup leaves a checksum beside its file, a restore checks it, restores
// into a new file, checks that, saves the live database under a dated name
// and only then swaps the files. The backup window and the command line both
// work through here.

#include "platform/fb/services.h"

#include <QString>

#include <stdexcept>

namespace shell {

// The database as the services see it: the server (empty: the embedded
// engine) with the login, and the database file on that server.
struct BackupTarget {
    fb::ServiceLogin login;
    QString databaseFile;
};

// The target of a configured database name ("host[/port]:path" or a path).
BackupTarget backupTargetOf(const QString& databaseName, const QString& user, const QString& password);

// The operation was refused or stopped for a reason the user is told in these words.
class BackupRefused : public std::runtime_error {
public:
    explicit BackupRefused(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// "<file>.sha256", in the format of sha256sum.
QString checksumFileOf(const QString& backupFile);
enum class ChecksumState { Missing, Matches, Differs };
ChecksumState checkChecksum(const QString& backupFile);

// Backs the database up into backupFile; once the server reports the backup
// complete, writes its checksum (when the file is reachable from here).
// Throws BackupRefused when the server's output does not end as a complete
// backup, fb::Error for the server's own errors.
void backupDatabase(const BackupTarget& target, const QString& backupFile, const fb::LineCallback& onLine);

struct RestoreResult {
    QString databaseFile;  // the database to work with from now on
    QString safetyCopy;    // the backup of the database it replaced; empty when there was none
    bool replaced = false; // false: restored beside it under databaseFile, the live one untouched
};

// Restores backupFile in place of the target's database, safely (see above).
// A safety copy goes into safetyFolder. Throws BackupRefused with the reason
// when the backup or the restored database is not sound (the live database is
// then untouched), fb::Error for the server's errors.
RestoreResult restoreDatabase(const BackupTarget& target, const QString& backupFile, const QString& safetyFolder,
                              const fb::LineCallback& onLine);

// The message that ends a restore the program could not put in place itself.
QString restoredBesideMessage(const RestoreResult& result);

} // namespace shell

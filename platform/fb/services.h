#pragma once

#include <QString>

#include <functional>

namespace fb {

// Where the services manager runs: an empty host means the embedded engine.
struct ServiceLogin {
    QString host;
    QString user;
    QString password;
};

using LineCallback = std::function<void(const QString& line)>;

// Backs a database up into a file; each verbose line reaches onLine as the server sends it.
// Page checksums and transactions in limbo are ignored, so a damaged database can still be saved.
void backupDatabase(const ServiceLogin& login, const QString& databaseFile, const QString& backupFile,
                    const LineCallback& onLine);

// Restores a backup file into a database file (page size 8192); replace overwrites an existing file.
void restoreDatabase(const ServiceLogin& login, const QString& backupFile, const QString& databaseFile, bool replace,
                     const LineCallback& onLine);

// The engine's online validation of a database's pages, records and indexes;
// its report lines reach onLine (a damaged page or record is named in them).
void validateDatabase(const ServiceLogin& login, const QString& databaseFile, const LineCallback& onLine);

// Splits "host:/path", "host/port:/path" or a plain path into host and file.
// A one-letter "host" is a drive letter, not a host.
void splitDatabasePath(const QString& path, QString& host, QString& file);

} // namespace fb

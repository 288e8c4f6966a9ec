#pragma once

// Backup and restore of the program's database through the server's services,
// made so that neither can lose the last good database:
// - a backup is written under a temporary name beside its final one, checked,
//   and only then renamed over the old one, its checksum after it; the
//   database remembers it (name, size, SHA-256, time) in table zalohy;
// - a restore checks the file by its checksum or by what the database
//   remembers (or asks), restores into a new file, has the engine validate it,
//   saves the live database as a safety copy, and puts the new file in place
//   by renames, with a journal that lets the next start finish a swap cut
//   short. At every moment the configured path holds one whole database.
// The backup window and the command line both work through here.

#include "platform/fb/services.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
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

// The operation was refused or failed: one message in the program's words
// (message `code` with its arguments), the engine's own text as a detail line.
class BackupRefused : public std::runtime_error {
public:
    BackupRefused(int code, const QStringList& arguments, const QString& detail = {});
    int code() const { return m_code; }
    // "Hlásenie #code", the message, and the detail after an empty line.
    const QString& text() const { return m_text; }

private:
    int m_code;
    QString m_text;
};

// The user answered No to restoring a file nothing can vouch for.
class RestoreDeclined : public BackupRefused {
    using BackupRefused::BackupRefused;
};

// "<file>.sha256", in the format of sha256sum.
QString checksumFileOf(const QString& backupFile);
enum class ChecksumState { Missing, Matches, Differs };
ChecksumState checkChecksum(const QString& backupFile);

// A backup as the database remembers it.
struct RememberedBackup {
    QString fileName;  // without its folder
    qint64 size = 0;
    QByteArray sha256; // lower-case hex
    QDateTime made;
};
// What the target's database remembers; empty when it cannot tell (an older
// database without the table, a file that cannot be opened).
QList<RememberedBackup> rememberedBackups(const BackupTarget& target);

// Backs the database up into backupFile (see above). Throws BackupRefused;
// the previous backupFile and its checksum are then as they were.
void backupDatabase(const BackupTarget& target, const QString& backupFile, const fb::LineCallback& onLine);

struct RestoreResult {
    QString databaseFile;  // the database to work with from now on
    QString safetyCopy;    // the backup of the database it replaced; empty when there was none
    bool replaced = false; // false: restored beside it under databaseFile, the live one untouched
};

// Asked when a backup has no checksum and the database does not remember it;
// true: restore it all the same. Unset: such a file is refused.
using UncheckedQuestion = std::function<bool(const QString& question)>;

// Restores backupFile in place of the target's database (see above). The
// safety copy goes into safetyFolder. Throws BackupRefused (RestoreDeclined
// after a No); the live database is then untouched.
RestoreResult restoreDatabase(const BackupTarget& target, const QString& backupFile, const QString& safetyFolder,
                              const fb::LineCallback& onLine, const UncheckedQuestion& allowUnchecked = {});

// The message that ends a restore the program could not put in place itself.
QString restoredBesideMessage(const RestoreResult& result);
// The message that ends a restore put in place, naming the safety copy whole.
QString restoredMessage(const RestoreResult& result);

// The traces of a restore cut short between its steps (the program was
// killed): finishes it when the restored file is there, else undoes it, so
// that the configured database holds one whole database (a database on a
// server is the server's: nothing to do). Returns what was done as a message
// for the user; empty when there was nothing to do.
QString finishInterruptedRestore(const QString& databaseName);

// For tests of an interrupted swap: the restore stops after swap step `step`
// (1 journal written, 2 old file kept under a second name, 3 restored file
// renamed into place, 4 old name removed) by throwing RestoreStopped, with
// no clean-up, as a killed program would. 0: never.
struct RestoreStopped {};
void stopRestoreAfterStep(int step);

} // namespace shell

#pragma once

// The upgrade of the database to the version the program supports: one script
// of the catalogue per transaction, each recorded in DATABASE_UPDATES together
// with its own work. The upgrade window and the command line drive it.

#include "db/xml_dataset.h"
#include "platform/fb/transaction.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace fb {
class Database;
}

namespace shell {

// SupportedVersion: the third part (release) of the program's file version.
int SupportedVersion();

// Attaches the database with that login (the commands' way in, without a
// configuration file).
void AttachAs(fb::Database& database, const QString& name, const QString& user, const QString& password);

// DatabaseVersion: "select max(VERSION) FROM DATABASE_UPDATES" in a transaction
// of its own; 0 when the table is empty or missing or the query fails.
int ZistiVerziu(fb::Transaction& transaction);

// The messages of the run that are not log lines.
inline const QString kScriptNotFound = QStringLiteral("update script not found");
QString catalogueCountMessage(int rows, int supported);
QString formatLimitMessage();

// The scripts' transaction: a snapshot that waits for a lock at most 30 s.
inline const QStringList kUpgradeTransaction{QStringLiteral("concurrency"), QStringLiteral("wait"),
                                             QStringLiteral("lock_timeout=30")};

class UpgradeRun {
public:
    // md is the loaded catalogue; log receives every line of the progress log.
    UpgradeRun(fb::Database& database, const db::MemoryTable& md, std::function<void(const QString&)> log);

    int ZistiVerziu();
    // Applies one version; true when that version is in place afterwards.
    bool UpdateDatabase(int version);
    // The run of the "Aktualizuj" button without the window: the attachment
    // check and every missing version up to supported. Ends the log with
    // "Aktualizácia databázy bola ukončená." in every case. True when the loop
    // ran to its end and the database is at supported. Database errors outside
    // a script go to VypisChybu; what it does not recognise is rethrown.
    bool run(int supported);

    fb::Transaction ibt1;

private:
    void AddItem(const QString& text) { m_log(text); }

    fb::Database& m_db;
    const db::MemoryTable& m_md;
    std::function<void(const QString&)> m_log;
};

} // namespace shell

#pragma once

// A connection lost as when the server restarts: the attachment is ended from
// another one, and the program's way of connecting again reopens it.

#include "core/connection_recovery.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "tests/support/test_database.h"

namespace testsupport {

// Ends the test database's attachment db() from a second attachment.
inline void cutConnection(TestDatabase& tdb)
{
    const qint64 own = tdb.scalar(QStringLiteral("select current_connection from rdb$database")).toLongLong();
    auto other = tdb.attachAgain();
    fb::Transaction tr(*other);
    tr.start();
    fb::Query cut(*other, tr);
    cut.sql << QStringLiteral("delete from mon$attachments where mon$attachment_id = %1").arg(own);
    cut.execute();
    tr.commit();
}

// While it lives, Yes to "Pripojiť znova?" closes what is left of the
// attachment and opens it again; count says how often.
class ReopeningReconnect {
public:
    explicit ReopeningReconnect(fb::Database& database)
    {
        core::SetReconnect([this, &database] {
            ++count;
            try {
                database.close();
            } catch (const fb::Error&) {
                // A lost attachment cannot be ended politely.
            }
            database.open();
            return true;
        });
    }
    ~ReopeningReconnect() { core::SetReconnect({}); }
    ReopeningReconnect(const ReopeningReconnect&) = delete;
    ReopeningReconnect& operator=(const ReopeningReconnect&) = delete;

    int count = 0;
};

} // namespace testsupport

/*
 * Drives one engine transaction handle through start, commit and rollback, building its parameter
 * buffer from the program's text list. Each handle records the database's attachment generation
 * when it starts. If the database has reconnected since, dropIfStale forgets the handle without
 * calling the server. After that, start can begin anew, commit and commitRetaining throw a
 * lost-connection Error, and rollbacks return quietly. The destructor rolls back any handle still
 * held.
 */
#include "transaction.h"

#include "database.h"
#include "error.h"

namespace fb {
namespace {

// Writes the version byte, then one item per entry in list order. Entries are trimmed, lower-cased
// and may carry the isc_tpb_ prefix, so " ISC_TPB_NOWAIT" becomes nowait. Blank entries are
// skipped and a repeated entry is appended again.
QByteArray buildTpb(const QStringList& params)
{
    QByteArray tpb;
    tpb.append(static_cast<char>(isc_tpb_version3));
    for (const QString& raw : params) {
        QString name = raw.trimmed().toLower();
        if (name.startsWith(QLatin1String("isc_tpb_")))
            name = name.mid(8);
        if (name.isEmpty())
            continue;
        // lock_timeout=N: wait for a lock at most N seconds (with wait).
        if (name.startsWith(QLatin1String("lock_timeout="))) {
            bool ok = false;
            // 13 is the length of "lock_timeout="; "lock_timeout=30" appends the item, then length
            // 4, then 30 0 0 0 with the low byte first. Zero, negative or non-numeric values are
            // refused like an unknown name.
            const qint32 seconds = name.mid(13).toInt(&ok);
            if (!ok || seconds < 1)
                raise(QStringLiteral("Unknown transaction parameter: %1").arg(raw));
            tpb.append(static_cast<char>(isc_tpb_lock_timeout));
            tpb.append(char(4));
            for (int shift = 0; shift < 32; shift += 8)
                tpb.append(static_cast<char>((seconds >> shift) & 0xff));
            continue;
        }
        static const struct {
            const char* name;
            char item;
        } items[] = {
            {"read_committed", isc_tpb_read_committed}, {"rec_version", isc_tpb_rec_version},
            {"no_rec_version", isc_tpb_no_rec_version}, {"nowait", isc_tpb_nowait},
            {"wait", isc_tpb_wait},                     {"read", isc_tpb_read},
            {"write", isc_tpb_write},                   {"concurrency", isc_tpb_concurrency},
            {"consistency", isc_tpb_consistency},
        };
        bool known = false;
        for (const auto& item : items) {
            if (name == QLatin1String(item.name)) {
                tpb.append(item.item);
                known = true;
                break;
            }
        }
        // A name missing from the table stops the build through raise, quoting the entry as
        // written.
        if (!known)
            raise(QStringLiteral("Unknown transaction parameter: %1").arg(raw));
    }
    return tpb;
}

} // namespace

Transaction::Transaction(Database& database)
    : m_database(database)
{
}

Transaction::~Transaction()
{
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        // A failed rollback is not reported here.
        isc_rollback_transaction(status, &m_handle);
    }
}

bool Transaction::isActive() const
{
    // A nonzero handle from an earlier attachment generation counts as not active, and so does any
    // handle while the database is disconnected.
    return m_handle != 0 && m_generation == m_database.generation() && m_database.isConnected();
}

// The handle belongs to an attachment that is gone: forget it, nothing to end.
bool Transaction::dropIfStale()
{
    if (m_handle == 0 || isActive())
        return false;
    m_handle = 0;
    return true;
}

void Transaction::start()
{
    // Clears a handle left from a lost attachment, so it does not trip the active check below.
    dropIfStale();
    if (m_handle)
        raise(QStringLiteral("Transaction is active"));
    const QByteArray tpb = buildTpb(params);
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &m_handle, 1, m_database.handle(), static_cast<unsigned short>(tpb.size()),
                          tpb.constData());
    if (status[0] == 1 && status[1]) {
        m_handle = 0;
        throw Error::fromStatus(status);
    }
    // Recorded only after a successful start, which ties the handle to the attachment it began on.
    m_generation = m_database.generation();
}

void Transaction::commit()
{
    // A stale handle cannot be committed, because its work went with the old attachment, so the
    // loss is reported as an error.
    if (dropIfStale())
        throw Error(335544741, -902, QStringLiteral("connection lost to database"));
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_handle);
    check(status);
    // Cleared only once check has let the call pass.
    m_handle = 0;
}

void Transaction::commitRetaining()
{
    if (dropIfStale())
        throw Error(335544741, -902, QStringLiteral("connection lost to database"));
    ISC_STATUS_ARRAY status;
    isc_commit_retaining(status, &m_handle);
    // The handle is kept: the same transaction goes on after its work is committed.
    check(status);
}

void Transaction::rollback()
{
    // A stale handle has nothing on the server to undo, so the call returns quietly.
    if (dropIfStale())
        return;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_handle);
    // A transaction that cannot even be rolled back is of no further use:
    // forgotten, so that the next start makes a new one.
    m_handle = 0;
    check(status);
}

void Transaction::rollbackRetaining()
{
    if (dropIfStale())
        return;
    ISC_STATUS_ARRAY status;
    isc_rollback_retaining(status, &m_handle);
    // As with commitRetaining, the handle stays held after the undo.
    check(status);
}

} // namespace fb

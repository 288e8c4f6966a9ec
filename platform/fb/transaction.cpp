#include "transaction.h"

#include "database.h"
#include "error.h"

namespace fb {
namespace {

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
        isc_rollback_transaction(status, &m_handle);
    }
}

void Transaction::start()
{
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
}

void Transaction::commit()
{
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_handle);
    check(status);
    m_handle = 0;
}

void Transaction::commitRetaining()
{
    ISC_STATUS_ARRAY status;
    isc_commit_retaining(status, &m_handle);
    check(status);
}

void Transaction::rollback()
{
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_handle);
    check(status);
    m_handle = 0;
}

void Transaction::rollbackRetaining()
{
    ISC_STATUS_ARRAY status;
    isc_rollback_retaining(status, &m_handle);
    check(status);
}

} // namespace fb

#include "core/unit_of_work.h"

#include "core/database_error_report.h"
#include "platform/fb/error.h"
#include "platform/fb/transaction.h"

namespace core {

const QStringList& WriteTransaction()
{
    static const QStringList params{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                    QStringLiteral("nowait")};
    return params;
}

const QStringList& ListReadTransaction()
{
    static const QStringList params = WriteTransaction() + QStringList{QStringLiteral("read")};
    return params;
}

namespace {

// Begins work. A snapshot begins anew so that each unit of work sees the
// others' commits; read committed sees them anyway and is started only when idle.
void ZahajTransakciu(fb::Transaction& transaction)
{
    if (transaction.params.join(QLatin1Char('\n')).toUpper().contains(QLatin1String("READ_COMMITTED"))) {
        if (!transaction.isActive())
            transaction.start();
        return;
    }
    if (transaction.isActive())
        transaction.commit();
    transaction.start();
}

// A retaining rollback: the next ZahajTransakciu commits the empty context
// and starts fresh.
void RollBackTransaction(fb::Transaction& transaction)
{
    if (!transaction.isActive())
        return;
    try {
        transaction.rollbackRetaining();
    } catch (const fb::Error& e) {
        // Nothing to roll back on a lost attachment; the error that lost it is reported.
        if (!fb::isConnectionLost(e))
            throw;
    }
}

// A commit that failed (a full disk) may leave the transaction marked invalid:
// kept open, every later commit in it fails too. It ends here and the next
// unit starts a new one.
void endFailedCommit(fb::Transaction& transaction)
{
    try {
        transaction.rollback();
    } catch (const fb::Error&) {
        // The error that failed the commit is the one reported.
    }
}

} // namespace

bool RunUnitOfWork(fb::Transaction& transaction, const std::function<void()>& work, UnitEnd end,
                   const std::function<void(const std::exception&)>& onFailure)
{
    ErrorHandling handling;
    handling.first = onFailure;
    return RunUnitOfWork(transaction, work, end, handling);
}

bool RunUnitOfWork(fb::Transaction& transaction, const std::function<void()>& work, UnitEnd end,
                   const ErrorHandling& handling)
{
    bool committing = false;
    try {
        ZahajTransakciu(transaction);
        work();
        if (end == UnitEnd::Commit) {
            committing = true;
            transaction.commit();
        }
        return true;
    } catch (const std::exception& e) {
        if (handling.first)
            handling.first(e);
        if (committing)
            endFailedCommit(transaction);
        else if (!(handling.keepOnDatabaseError && dynamic_cast<const fb::Error*>(&e)))
            RollBackTransaction(transaction);
        const bool handled = handling.report ? handling.report(e) : VypisChybu(e) != 0;
        if (handled)
            return false;
        throw;
    }
}

} // namespace core

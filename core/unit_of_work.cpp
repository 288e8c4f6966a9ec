#include "core/unit_of_work.h"

#include "core/kvo_unit.h"
#include "core/my_units_errors.h"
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
        if (onFailure)
            onFailure(e);
        if (committing)
            endFailedCommit(transaction);
        else
            RollBackTransaction(transaction);
        if (VypisChybu(e) != 0)
            return false;
        throw;
    }
}

} // namespace core

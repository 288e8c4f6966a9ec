#include "core/unit_of_work.h"

#include "core/kvo_unit.h"
#include "core/my_units_errors.h"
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

bool RunUnitOfWork(fb::Transaction& transaction, const std::function<void()>& work, UnitEnd end,
                   const std::function<void(const std::exception&)>& onFailure)
{
    try {
        ZahajTransakciu(transaction);
        work();
        if (end == UnitEnd::Commit)
            transaction.commit();
        return true;
    } catch (const std::exception& e) {
        if (onFailure)
            onFailure(e);
        RollBackTransaction(transaction);
        if (VypisChybu(e) != 0)
            return false;
        throw;
    }
}

} // namespace core

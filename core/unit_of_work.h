#pragma once

// One unit of database work, the program's one fixed way: ZahajTransakciu,
// the work, commit; on an error RollBackTransaction, then VypisChybu, and
// what that does not recognise goes on to the exception report. Nothing else
// begins or rolls back a transaction.
//
//   fb::Transaction tr(db);
//   tr.params = core::WriteTransaction();
//   if (!core::RunUnitOfWork(tr, [&] { query.execute(); }))
//       return false;  // reported and rolled back

#include <QStringList>

#include <exception>
#include <functional>

namespace fb {
class Transaction;
}

namespace core {

// A write: read committed, on record versions, never waiting for a lock
// (a conflict is reported at once).
const QStringList& WriteTransaction();
// A list's read: the same, read-only; kept open while the result is shown.
const QStringList& ListReadTransaction();

enum class UnitEnd {
    Commit,    // the work is done when the block ends
    KeepOpen,  // nothing is committed: the work leaves a result open (a list,
               // a print, a look-up) or ends the transaction itself
};

// What a failed unit does, for work that has its own words for an error.
struct ErrorHandling {
    // Runs first on any failure, before the rollback (a wait window ends, a
    // query closes).
    std::function<void(const std::exception&)> first = {};
    // Takes the place of VypisChybu after the rollback: true when the error
    // was handled (RunUnitOfWork then returns false), false to let it go on.
    std::function<bool(const std::exception&)> report = {};
    // A database error leaves the transaction as it is: a read that failed
    // has nothing to undo and carries on in it.
    bool keepOnDatabaseError = false;
};

// Runs work inside the transaction. True when the work (and the commit) went
// through; false when it failed with an error VypisChybu reported, the
// transaction rolled back. An error VypisChybu does not recognise is rethrown
// after the rollback. onFailure runs first on any failure, before the
// rollback and the report (a wait window ends there).
bool RunUnitOfWork(fb::Transaction& transaction, const std::function<void()>& work, UnitEnd end = UnitEnd::Commit,
                   const std::function<void(const std::exception&)>& onFailure = {});

// The same with the caller's own handling of a failure.
bool RunUnitOfWork(fb::Transaction& transaction, const std::function<void()>& work, UnitEnd end,
                   const ErrorHandling& handling);

} // namespace core

#pragma once

// IBDAfterConnect: what runs right after the main connection is made, before
// any window is used: version check and upgrade, the server library check,
// clean-up of the scratch table, the servis_id repair, settings and rights.

#include "core/access_rights.h"
#include "core/settings_store.h"

#include <QString>

#include <functional>

namespace fb {
class Database;
class Transaction;
}

namespace shell {

enum class AfterConnectResult {
    Continue,    // the program goes on
    EndProgram,  // the database or the server library does not fit: the caller ends the program
};

struct AfterConnectContext {
    fb::Database& IBD;
    fb::Transaction& IBDT;  // transaction of the main query ibs
    TProgramSettings& settings;
    TPristupovePrava& rights;
    int supportedVersion = 0;
    QString computerName;
    // Shows the upgrade window modally; unset means TfrmUpdate.
    std::function<void()> showUpgradeWindow;
};

// Whether the version can be read; it reads as 0 when the table is missing (a
// new database). Any other failure, a user without the right to read it above
// all, must not pass for 0, which would offer every script on a current
// database: ERR3036 is shown and the answer is false.
bool VersionReadable(fb::Database& IBD, fb::Transaction& IBDT);

// The library is accepted from version 1.4 on; text is "major.minor.release.build".
bool vermoUdfVersionAccepted(const QString& text);

// Shows ERR3020 and returns EndProgram when the server library is missing,
// not declared or older than 1.4.
AfterConnectResult Kontrola_Vermo_UDF(fb::Database& IBD, fb::Transaction& IBDT);

// The whole step, in order. Messages go through the shared dialogs; a database
// error in the clean-up, settings or rights load is rolled back and shown by
// VypisChybu (rethrown when it does not recognise it).
AfterConnectResult IBDAfterConnect(AfterConnectContext& ctx);

} // namespace shell

/*
 * Runs one SQL text through a fresh write transaction and query inside core::RunUnitOfWork and
 * returns what RunUnitOfWork returns.
 */
#include "framework/forms/single_statement.h"

#include "platform/fb/database.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/unit_of_work.h"

bool ExecSQL(fb::Database& database, const QString& text)
{
    fb::Transaction transaction(database);
    transaction.params = core::WriteTransaction();
    fb::Query query(database, transaction);
    return core::RunUnitOfWork(transaction, [&] {
        // sql is a string list, and the whole text becomes its only entry.
        query.sql = QStringList{text};
        query.execute();
    });
}

#pragma once

// What was discarded: every "Vyradiť" of the discard proposal writes, in the
// transaction that flags the entries, a record (when, which computer, the
// day of the proposal, how many) with a copy of each entry (year, number,
// mark, period, description), so it can be printed as the protocol later
// whatever happens to the mail book.

#include "framework/forms/list_window.h"

#include <QDate>
#include <QList>

namespace fb {
class Database;
class Transaction;
} // namespace fb

// Writes the record of entries in transaction (the caller commits or rolls
// back); returns its key. Throws on a database error.
qint64 ZapisVyradenie(fb::Database& database, fb::Transaction& transaction, const QDate& kuDnu,
                      const QList<qint64>& entries);

// TfrmEPostaVyradenia "Záznamy o vyradení": the records, newest first; T
// prints the current one as "Protokol o vyradení registratúrnych záznamov".
class TfrmEPostaVyradenia : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmEPostaVyradenia(fb::Database& db, QWidget* parent = nullptr);

    void btnTlacClick() override;
};

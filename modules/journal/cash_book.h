#pragma once

// The cash book of a period: the balance brought forward from every entry
// before it, the period's entries in date order with the balance after each,
// and the period's receipts, payments and closing balance. Sums come from
// aggregate queries and travel in cents, so the book is exact to the cent.

#include "framework/forms/list_query.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariant>

class QWidget;

namespace fb {
class Database;
class Query;
} // namespace fb

namespace modules::journal {

// Either end may be open (a null date).
struct CashBookPeriod {
    QDate od;
    QDate po;
};

struct CashBookTotals {
    qint64 prevod = 0;   // brought forward, in cents
    qint64 prijmy = 0;   // the period's receipts
    qint64 vydaje = 0;   // the period's payments
    int pocet = 0;       // entries in the period
    qint64 zostatok() const { return prevod + prijmy - vydaje; }
};

// The totals on query's transaction.
CashBookTotals ReadCashBookTotals(fb::Query& query, const CashBookPeriod& period);
// The entries in date order with the balance after each (ZOSTATOK), the
// balance brought forward included.
framework::ListQuery CashBookQuery(const CashBookPeriod& period);
// The report's variables: OD, DO, PREVOD, PRIJMY, VYDAJE, KONECNY_ZOSTATOK, POCET.
QList<QPair<QString, QVariant>> CashBookVariables(const CashBookPeriod& period, const CashBookTotals& totals);

// Prints the book through the print window ("Pokladna.frf"), all of it in
// one snapshot.
void PrintCashBook(fb::Database& database, QWidget* parent, const CashBookPeriod& period);

} // namespace modules::journal

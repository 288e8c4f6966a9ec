#pragma once

// The SQL of a list as a value: the lines and parameters built from the
// window's state (select lines, marked-only condition, active filters, order
// and direction) by pure functions, so the build is tested without widgets
// and other selects (a summary's group by) reuse the same conditions.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace framework {

using QueryParams = QList<QPair<QString, QVariant>>;

// One filter's condition with its parameters.
struct FilterLine {
    QString condition;
    QueryParams params;
};

struct ListQuery {
    QStringList lines;
    QueryParams params;
};

struct ListQueryState {
    QStringList select;              // select list, from and joins (alias a for the table)
    QString marked;                  // the grid's CheckedArray("a."); empty: no restriction
    std::vector<FilterLine> filters; // the filters that hold a value, in the module's order
    QString order;                   // the sort columns with the direction; empty: the key
    QString direction;               // "", " ASC" or " DESC"
    QString key = QStringLiteral("a.jedin");
    // Column sets unique in the table besides the key (the mail book's year
    // and number): sort items after a unique set can never decide an order.
    QList<QStringList> uniqueKeys;
};

// Appends "where <marked>", then each filter after its own " where " or
// " and " line, to lines; the filters' parameters go to params.
void AppendConditions(QStringList& lines, QueryParams& params, const QString& marked,
                      const std::vector<FilterLine>& filters);

// select, conditions, "order by" and the order (the key with the direction
// when no column sorts). The order ends with the item that completes the key
// or a unique set: the rows are then in the same order, and the engine can
// read them along an index instead of sorting the whole result first.
ListQuery BuildListQuery(const ListQueryState& state);

// The sort items up to the one that completes one of the unique column sets;
// the whole order when none is completed.
QString OrderUpToUniqueKey(const QString& order, const QList<QStringList>& uniqueKeys);

// A from-to date filter on column: both dates give "between :OD and :DO"
// with the earlier date first, one gives ">=:OD" or "<=:DO", none nothing.
std::optional<FilterLine> DateRangeLine(const QString& column, QDate from, QDate to);

} // namespace framework

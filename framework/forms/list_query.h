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

// An aggregate over the same rows: select (the aggregates, from and the joins
// the conditions name) with the list's marked-only and filter conditions, no
// order. The status-bar totals of a long list come from it instead of from
// fetching every row.
ListQuery BuildAggregateQuery(const QStringList& select, const ListQueryState& state);

// A summary's groups: the columns grouped by, the order when no column
// sorts, and an item sorted last (empty: none) that keeps apart two groups
// the shown order cannot tell apart. The state's direction follows both.
struct Grouping {
    QString groupBy;
    QString order;
    QString last;
};

// A grouped summary over the list's rows: the state's select with its
// marked-only and filter conditions, "group by", and the state's order (the
// grouping's when no column sorts).
ListQuery BuildGroupedQuery(const ListQueryState& state, const Grouping& grouping);

// The sort items up to the one that completes one of the unique column sets;
// the whole order when none is completed.
QString OrderUpToUniqueKey(const QString& order, const QList<QStringList>& uniqueKeys);

// The order a list query ends with: the key with the direction when no
// column sorts, else the columns' order up to its unique end.
QString ListOrder(const ListQueryState& state);

// One item of an order list: "b.nazov_uplny collate PXW_CSY DESC nulls last".
struct SortItem {
    enum class Nulls { Default, First, Last };
    QString expression;  // without collate, direction and nulls
    QString collate;     // the collation's name; empty: the expression's own
    bool descending = false;
    Nulls nulls = Nulls::Default;
    // Where the engine puts nulls: first ascending, last descending, unless told.
    bool nullsFirst() const { return nulls == Nulls::Default ? !descending : nulls == Nulls::First; }
    // The expression as compared: with its collation.
    QString compared() const;
};
QList<SortItem> SortItems(const QString& order);
QString OrderText(const QList<SortItem>& items);
// The same items read the other way round: each direction and nulls place turned.
QList<SortItem> Reversed(const QList<SortItem>& items);

// The conditions that read a list from a row onwards, without the rows
// before it: given the row's values of the sort items (a null QVariant for
// null), the rows at or after it (inclusive) or after it, as conditions
// whose results follow one another in the order (parameters KEEP1...). The
// first item bounds each condition, so the engine reads along its index from
// the row, not from the start.
std::vector<FilterLine> RowsFromLines(const QList<SortItem>& items, const QVariantList& values, bool inclusive);

// A list opened at a row: the row's sort values, then the statements for
// the rows from it on and, in reverse order, the rows before it.
ListQuery KeptRowValuesQuery(const ListQueryState& state, const QVariant& key);
std::vector<ListQuery> ListQueriesFromRow(const ListQueryState& state, const QVariantList& values, bool before);

// A from-to date filter on column: both dates give "between :OD and :DO"
// with the earlier date first, one gives ">=:OD" or "<=:DO", none nothing.
std::optional<FilterLine> DateRangeLine(const QString& column, QDate from, QDate to);

} // namespace framework

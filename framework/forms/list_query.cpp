/*
 * Builds list SQL as plain lines plus named parameters from a ListQueryState. The marked-only
 * condition and the filters are appended after the select lines, then the order, cut after the
 * item that makes rows unique. Order lists are parsed into SortItems, printed back and reversed,
 * so that RowsFromLines can turn one row's sort values into conditions for the rows at or after
 * it. KeptRowValuesQuery fetches those values for a key, and ListQueriesFromRow reads forward in
 * the order and backward in the reversed order, so a list opens around one row. The same condition
 * building serves totals, grouped summaries and date ranges.
 */
#include "framework/forms/list_query.h"

#include "core/text_helpers.h"
#include "core/dates.h"

#include <QRegularExpression>

#include <algorithm>

namespace framework {

void AppendConditions(QStringList& lines, QueryParams& params, const QString& marked,
                      const std::vector<FilterLine>& filters)
{
    // The marked condition opens the where clause whenever it is present.
    if (!marked.isEmpty())
        lines << QStringLiteral("where ") + marked;
    for (const FilterLine& f : filters) {
        QString glue;
        // The glue is chosen from all lines so far. The first filter gets a where when no marked
        // condition gave one, and each later filter gets an and.
        IfHasString(lines.join(QLatin1Char('\n')), QStringLiteral("where"), QStringLiteral("and"), glue);
        lines << glue << f.condition;
        params << f.params;
    }
}

namespace {

// The items of an order list, split at the commas outside parentheses.
QStringList orderItems(const QString& order)
{
    QStringList items;
    // Depth counts open parentheses, so commas inside calls stay in one item: "coalesce(a.x,0)
    // desc, a.jedin" splits into two items, not three.
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QChar c = order[i];
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            items << order.mid(start, i - start);
            start = i + 1;
        }
    }
    // The tail after the last comma is always added, so an empty order yields one empty item.
    items << order.mid(start);
    return items;
}

} // namespace

QString OrderUpToUniqueKey(const QString& order, const QList<QStringList>& uniqueKeys)
{
    const QStringList items = orderItems(order);
    QStringList seen;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The expression is what comes before a collate, direction or nulls clause.
        seen << items[i].trimmed().section(QLatin1Char(' '), 0, 0).toLower();
        for (const QStringList& unique : uniqueKeys) {
            // A set counts once all its columns were seen in this or earlier items; an empty set
            // never does. With the set {"a.rok","a.cislo"}, "a.rok desc,a.cislo desc,a.nazov" is
            // cut to "a.rok desc,a.cislo desc".
            const bool complete = !unique.isEmpty() && std::all_of(unique.begin(), unique.end(), [&](const QString& c) {
                return seen.contains(c.toLower());
            });
            if (complete)
                return items.mid(0, i + 1).join(QLatin1Char(','));
        }
    }
    return order;
}

ListQuery BuildListQuery(const ListQueryState& state)
{
    ListQuery q;
    q.lines = state.select;
    AppendConditions(q.lines, q.params, state.marked, state.filters);
    q.lines << QStringLiteral("order by") << ListOrder(state);
    return q;
}

QString ListOrder(const ListQueryState& state)
{
    QList<QStringList> unique = state.uniqueKeys;
    // The key alone is one unique set, so an order that reaches the key ends there.
    unique.prepend({state.key});
    // With no column order, the result is the key with the direction, e.g. "a.jedin DESC".
    return state.order.isEmpty() ? state.key + state.direction : OrderUpToUniqueKey(state.order, unique);
}

QString SortItem::compared() const
{
    return collate.isEmpty() ? expression : expression + QStringLiteral(" collate ") + collate;
}

QList<SortItem> SortItems(const QString& order)
{
    QList<SortItem> items;
    for (const QString& text : orderItems(order)) {
        // The clauses are peeled from the end: nulls, then direction, then collate, and the
        // remaining words are the expression. "b.nazov_uplny collate PXW_CSY DESC nulls last"
        // gives expression "b.nazov_uplny", collate "PXW_CSY", descending, nulls Last.
        QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        SortItem item;
        // The lowercased word `back` places from the end, or empty when there are too few words.
        auto last = [&words](int back) { return words.size() > back ? words[words.size() - 1 - back].toLower() : QString(); };
        if (last(1) == QLatin1String("nulls")) {
            item.nulls = last(0) == QLatin1String("first") ? SortItem::Nulls::First : SortItem::Nulls::Last;
            words.resize(words.size() - 2);
        }
        if (last(0) == QLatin1String("desc") || last(0) == QLatin1String("descending")) {
            item.descending = true;
            words.removeLast();
        } else if (last(0) == QLatin1String("asc") || last(0) == QLatin1String("ascending")) {
            words.removeLast();
        }
        if (last(1) == QLatin1String("collate")) {
            // The collation name keeps its case; only the keywords are compared lowercased.
            item.collate = words.last();
            words.resize(words.size() - 2);
        }
        item.expression = words.join(QLatin1Char(' '));
        items << item;
    }
    return items;
}

QString OrderText(const QList<SortItem>& items)
{
    QStringList texts;
    for (const SortItem& item : items) {
        QString t = item.compared();
        // Ascending is written by omission, so "x asc" comes back as "x".
        if (item.descending)
            t += QStringLiteral(" desc");
        if (item.nulls != SortItem::Nulls::Default)
            t += item.nulls == SortItem::Nulls::First ? QStringLiteral(" nulls first") : QStringLiteral(" nulls last");
        texts << t;
    }
    return texts.join(QLatin1Char(','));
}

QList<SortItem> Reversed(const QList<SortItem>& items)
{
    QList<SortItem> reversed = items;
    for (SortItem& item : reversed) {
        // Where nulls sat before the turn. A Default item stays Default, since turning its
        // direction already moves its nulls to the other end; an explicit First becomes Last and
        // the other way round.
        const bool nullsFirst = item.nullsFirst();
        item.descending = !item.descending;
        // The default place follows the direction; an explicit one is turned.
        if (item.nulls != SortItem::Nulls::Default || item.nullsFirst() == nullsFirst)
            item.nulls = nullsFirst ? SortItem::Nulls::Last : SortItem::Nulls::First;
    }
    return reversed;
}

namespace {

QString keepParam(int i)
{
    // Parameter names are one-based: item 0 binds KEEP1.
    return QStringLiteral("KEEP%1").arg(i + 1);
}

// Row r of the order is at or after (inclusive), or after, the kept row on
// the items from `from` on; nullopt: always (inclusive at the end) or never.
std::optional<QString> fromItem(const QList<SortItem>& items, const QVariantList& values, qsizetype from,
                                bool inclusive, bool* always)
{
    QStringList terms;
    QStringList equal;
    for (qsizetype i = from; i < items.size(); ++i) {
        const SortItem& item = items[i];
        // A value missing from the list counts as null, like a null QVariant.
        const bool null = values.value(i).isNull() || !values.value(i).isValid();
        const QString e = item.compared();
        const QString p = QLatin1Char(':') + keepParam(int(i));
        const QString op = item.descending ? QStringLiteral("<") : QStringLiteral(">");
        QString after;
        // A null kept value: on a nulls-first item the rows after it are the non-null ones; on a
        // nulls-last item no row comes after it on this item.
        if (null)
            after = item.nullsFirst() ? item.expression + QStringLiteral(" is not null") : QString();
        else
            after = item.nullsFirst() ? e + op + p : QStringLiteral("(%1%2%3 or %4 is null)").arg(e, op, p, item.expression);
        if (!after.isEmpty())
            terms << (equal.isEmpty() ? after : QLatin1Char('(') + equal.join(QStringLiteral(" and ")) + QStringLiteral(" and ") + after + QLatin1Char(')'));
        // A null is matched with "is null", since "=:KEEPn" never holds for null.
        equal << (null ? item.expression + QStringLiteral(" is null") : e + QLatin1Char('=') + p);
    }
    *always = false;
    // Inclusive adds the row itself, with all remaining items equal. With no items left, every row
    // qualifies and always is set.
    if (inclusive) {
        if (equal.isEmpty()) {
            *always = true;
            return std::nullopt;
        }
        terms << QLatin1Char('(') + equal.join(QStringLiteral(" and ")) + QLatin1Char(')');
    }
    if (terms.isEmpty())
        return std::nullopt;
    // For ascending items a and b kept as 5 and 7, with nulls last, inclusive from 0 gives
    // "((a>:KEEP1 or a is null) or (a=:KEEP1 and (b>:KEEP2 or b is null)) or (a=:KEEP1 and
    // b=:KEEP2))".
    return terms.size() == 1 ? terms.first() : QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

} // namespace

std::vector<FilterLine> RowsFromLines(const QList<SortItem>& items, const QVariantList& values, bool inclusive)
{
    if (items.isEmpty())
        return {};
    QueryParams params;
    // Only non-null values are bound; a null is compared with "is null" and needs no parameter.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!values.value(i).isNull() && values.value(i).isValid())
            params.append({keepParam(int(i)), values[i]});
    // Each line carries just the parameters its own text names.
    auto withParams = [&params](const QString& condition) {
        static const QRegularExpression name(QStringLiteral(":(\\w+)"));
        QStringList used;
        for (const QRegularExpressionMatch& m : name.globalMatch(condition))
            used << m.captured(1);
        FilterLine line{condition, {}};
        for (const auto& p : params)
            if (used.contains(p.first))
                line.params.append(p);
        return line;
    };

    const SortItem& first = items.first();
    const bool null = values.value(0).isNull() || !values.value(0).isValid();
    bool always = false;
    // The conditions on the items after the first; always is set when the read is inclusive and
    // there is only one item.
    const std::optional<QString> rest = fromItem(items, values, 1, inclusive, &always);
    std::vector<FilterLine> lines;
    if (!null) {
        // Bounded by the first item, so the walk starts at the kept row.
        const QString e = first.compared();
        const QString op = first.descending ? QStringLiteral("<") : QStringLiteral(">");
        // The first line is a range on the first item starting at the kept value, where the engine
        // can start reading; the rest picks among rows whose first item equals it. Ascending a
        // kept at 5 with rest R gives "a>=:KEEP1 and (a>:KEEP1 or (a=:KEEP1 and R))".
        QString condition = e + op + QStringLiteral("=:KEEP1");
        if (!always)
            condition += rest ? QStringLiteral(" and (%1%2:KEEP1 or (%1=:KEEP1 and %3))").arg(e, op, *rest)
                              : QStringLiteral(" and %1%2:KEEP1").arg(e, op);
        lines.push_back(withParams(condition));
        // With nulls last on the first item, all its nulls follow the kept non-null row, read as a
        // second line after the first.
        if (!first.nullsFirst())
            lines.push_back({first.expression + QStringLiteral(" is null"), {}});
    } else {
        // A null kept value: the line holds the rows with a null first item that come after it on
        // the rest; when none can, there is no line.
        if (always || rest)
            lines.push_back(withParams(first.expression + QStringLiteral(" is null") + (always ? QString() : QStringLiteral(" and ") + *rest)));
        // With nulls first, every non-null row follows the null kept row.
        if (first.nullsFirst())
            lines.push_back({first.expression + QStringLiteral(" is not null"), {}});
    }
    return lines;
}

ListQuery KeptRowValuesQuery(const ListQueryState& state, const QVariant& key)
{
    QStringList expressions;
    // The same items the list query ends with, each selected as KEEPn so that field i holds item
    // i's value.
    const QList<SortItem> items = SortItems(ListOrder(state));
    for (qsizetype i = 0; i < items.size(); ++i)
        expressions << items[i].expression + QStringLiteral(" as ") + keepParam(int(i));
    ListQuery q;
    q.lines = state.select;
    if (!q.lines.isEmpty()) {
        // The sort values first in the list's own select, under its joins.
        static const QRegularExpression select(QStringLiteral("^\\s*select\\s+"), QRegularExpression::CaseInsensitiveOption);
        // The expressions are put first in the select, so their field positions don't depend on
        // the list's own columns.
        q.lines.first().replace(select, QStringLiteral("select ") + expressions.join(QLatin1Char(',')) + QLatin1Char(','));
    }
    std::vector<FilterLine> filters = state.filters;
    // The key filter comes after the list's own filters, so the row is found only when the list
    // would show it.
    filters.push_back({state.key + QStringLiteral("=:KEEP_KEY"), {{QStringLiteral("KEEP_KEY"), key}}});
    AppendConditions(q.lines, q.params, state.marked, filters);
    return q;
}

std::vector<ListQuery> ListQueriesFromRow(const ListQueryState& state, const QVariantList& values, bool before)
{
    const QList<SortItem> order = SortItems(ListOrder(state));
    // The rows before go by the reversed order and are read exclusively, so the kept row itself
    // comes only from the forward read.
    const QList<SortItem> items = before ? Reversed(order) : order;
    std::vector<ListQuery> queries;
    for (const FilterLine& from : RowsFromLines(items, values, !before)) {
        ListQuery q;
        q.lines = state.select;
        std::vector<FilterLine> filters = state.filters;
        filters.push_back(from);
        AppendConditions(q.lines, q.params, state.marked, filters);
        // Each statement ends in the order it reads by, so its results follow on from the previous
        // statement's.
        q.lines << QStringLiteral("order by") << OrderText(items);
        queries.push_back(std::move(q));
    }
    return queries;
}

ListQuery BuildAggregateQuery(const QStringList& select, const ListQueryState& state)
{
    ListQuery q;
    q.lines = select;
    AppendConditions(q.lines, q.params, state.marked, state.filters);
    return q;
}

ListQuery BuildGroupedQuery(const ListQueryState& state, const Grouping& grouping)
{
    ListQuery q = BuildAggregateQuery(state.select, state);
    // With no column sort, the grouping's order takes the direction; a column order already
    // carries its own.
    QString order = state.order.isEmpty() ? grouping.order + state.direction : state.order;
    if (!grouping.last.isEmpty())
        order += QLatin1Char(',') + grouping.last + state.direction;
    q.lines << QStringLiteral("group by ") + grouping.groupBy << QStringLiteral("order by") << order;
    return q;
}

std::optional<FilterLine> DateRangeLine(const QString& column, QDate from, QDate to)
{
    const bool hasFrom = from.isValid();
    const bool hasTo = to.isValid();
    if (hasFrom && hasTo) {
        // With both dates given, Vymen_Datumy runs first, so OD is bound to the earlier one.
        Vymen_Datumy(from, to);
        return FilterLine{column + QStringLiteral(" between :OD and :DO"),
                          {{QStringLiteral("OD"), from}, {QStringLiteral("DO"), to}}};
    }
    if (hasFrom)
        return FilterLine{column + QStringLiteral(">=:OD"), {{QStringLiteral("OD"), from}}};
    if (hasTo)
        return FilterLine{column + QStringLiteral("<=:DO"), {{QStringLiteral("DO"), to}}};
    return std::nullopt;
}

} // namespace framework

#include "framework/forms/list_query.h"

#include "core/kvo_unit.h"

#include <algorithm>

namespace framework {

void AppendConditions(QStringList& lines, QueryParams& params, const QString& marked,
                      const std::vector<FilterLine>& filters)
{
    if (!marked.isEmpty())
        lines << QStringLiteral("where ") + marked;
    for (const FilterLine& f : filters) {
        QString glue;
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
    q.lines << QStringLiteral("order by");
    QList<QStringList> unique = state.uniqueKeys;
    unique.prepend({state.key});
    q.lines << (state.order.isEmpty() ? state.key + state.direction : OrderUpToUniqueKey(state.order, unique));
    return q;
}

std::optional<FilterLine> DateRangeLine(const QString& column, QDate from, QDate to)
{
    const bool hasFrom = from.isValid();
    const bool hasTo = to.isValid();
    if (hasFrom && hasTo) {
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

#include "framework/forms/list_query.h"

#include "core/kvo_unit.h"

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

ListQuery BuildListQuery(const ListQueryState& state)
{
    ListQuery q;
    q.lines = state.select;
    AppendConditions(q.lines, q.params, state.marked, state.filters);
    q.lines << QStringLiteral("order by");
    q.lines << (state.order.isEmpty() ? state.key + state.direction : state.order);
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

// The list's SQL from the window's state, without a window.
#include "framework/forms/list_query.h"
#include "framework/grid/db_grid_kvo.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using framework::FilterLine;
using framework::ListQueryState;

namespace {

// The select and from lines every case starts with; each test compares all the built lines against
// these followed by its own tail, so the builder is expected to keep them unchanged at the front.
const QStringList kSelect{u"select a.jedin,a.datum"_s, u"from objednavky a"_s};

// Returns the keys 1 to count as text, so keys(3) gives "1", "2", "3"; the marked cases use it to
// build lists of 1400 and 1401 keys on either side of the limit.
QStringList keys(int count)
{
    QStringList k;
    for (int i = 1; i <= count; ++i)
        k << QString::number(i);
    return k;
}

TEST(ListQuery, LinesFromTheWindowsState)
{
    const FilterLine typ{u"a.typ starting :TYP"_s, {{u"TYP"_s, u"Opr"_s}}};
    const FilterLine stav{u"a.stav between 0 and 8"_s, {}};
    struct Case {
        const char* name;
        QString marked;
        std::vector<FilterLine> filters;
        QString order;
        QString direction;
        // Expected lines after kSelect, including the where, and and order-by lines.
        QStringList tail;  // the lines after the select
        // Sets of columns that identify a row; with {a.rok, a.cislo}, the order
        // "a.cislo,b.text,a.rok,a.datum" ends at a.rok, the point where both are present.
        QList<QStringList> unique = {};
    } cases[] = {
        {"nothing: the key orders", {}, {}, {}, {}, {u"order by"_s, u"a.jedin"_s}},
        {"key with the direction", {}, {}, {}, u" DESC"_s, {u"order by"_s, u"a.jedin DESC"_s}},
        {"the active column's order as given", {}, {}, u"a.datum ASC,a.jedin ASC"_s, u" ASC"_s,
         {u"order by"_s, u"a.datum ASC,a.jedin ASC"_s}},
        {"filters glued where, then and", {}, {typ, stav}, {}, {},
         {u" where "_s, u"a.typ starting :TYP"_s, u" and "_s, u"a.stav between 0 and 8"_s, u"order by"_s,
          u"a.jedin"_s}},
        {"marked rows first, filters after and", u" a.jedin in (4,9)"_s, {stav}, {}, {},
         {u"where  a.jedin in (4,9)"_s, u" and "_s, u"a.stav between 0 and 8"_s, u"order by"_s, u"a.jedin"_s}},
        {"1400 marks still restrict", MarkedCondition(u"a."_s, u"jedin"_s, keys(1400)), {}, {}, {},
         {u"where  a.jedin in ("_s + keys(1400).join(u',') + u")"_s, u"order by"_s, u"a.jedin"_s}},
        {"over 1400 marks show every row", MarkedCondition(u"a."_s, u"jedin"_s, keys(1401)), {}, {}, {},
         {u"order by"_s, u"a.jedin"_s}},
        // Nothing after the key can change the order.
        {"the order ends at the key", {}, {}, u"a.datum DESC,a.jedin DESC,a.typ DESC,b.nazov_uplny DESC"_s,
         u" DESC"_s, {u"order by"_s, u"a.datum DESC,a.jedin DESC"_s}},
        {"the key first is the whole order", {}, {}, u"a.JEDIN ASC,d.text ASC,b.nazov_uplny ASC"_s, u" ASC"_s,
         {u"order by"_s, u"a.JEDIN ASC"_s}},
        {"a unique set ends it once complete", {}, {}, u"a.cislo,b.text,a.rok,a.datum"_s, {},
         {u"order by"_s, u"a.cislo,b.text,a.rok"_s}, {{u"a.rok"_s, u"a.cislo"_s}}},
        {"a joined name is no key; collate and nulls stay", {}, {}, u"b.nazov_uplny collate PXW_CSY nulls last ,a.jedin,a.typ"_s,
         {}, {u"order by"_s, u"b.nazov_uplny collate PXW_CSY nulls last ,a.jedin"_s}},
        {"no key in the order: all of it", {}, {}, u"a.datum,a.typ,a.cislo,b.nazov_uplny"_s, {},
         {u"order by"_s, u"a.datum,a.typ,a.cislo,b.nazov_uplny"_s}},
    };
    for (const Case& c : cases) {
        ListQueryState s;
        s.select = kSelect;
        s.marked = c.marked;
        s.filters = c.filters;
        s.order = c.order;
        s.direction = c.direction;
        s.uniqueKeys = c.unique;
        // The state holds nothing from the previous case, since it is rebuilt on every pass.
        const framework::ListQuery q = framework::BuildListQuery(s);
        EXPECT_EQ(q.lines, kSelect + c.tail) << c.name;
    }
}

// Parameters come out in filter order: TYP from the first line, then OD and DO from the date
// range; both dates are set, so DateRangeLine yields a value and dereferencing it is sound.
TEST(ListQuery, ParametersFollowTheirFiltersInOrder)
{
    ListQueryState s;
    s.select = kSelect;
    s.filters = {{u"a.typ starting :TYP"_s, {{u"TYP"_s, u"Opr"_s}}},
                 *framework::DateRangeLine(u"a.datum"_s, QDate(2026, 3, 1), QDate(2026, 3, 31))};
    const framework::ListQuery q = framework::BuildListQuery(s);
    ASSERT_EQ(q.params.size(), 3);
    EXPECT_EQ(q.params[0], qMakePair(u"TYP"_s, QVariant(u"Opr"_s)));
    EXPECT_EQ(q.params[1], qMakePair(u"OD"_s, QVariant(QDate(2026, 3, 1))));
    EXPECT_EQ(q.params[2], qMakePair(u"DO"_s, QVariant(QDate(2026, 3, 31))));
}

// AppendConditions adds only the where part and its parameters to lines the caller owns, so a
// summary can add its group by afterwards; an empty marked string adds no condition.
TEST(ListQuery, ASummaryReusesTheConditionsUnderItsOwnSelect)
{
    QStringList lines{u"select a.adresar,sum(a.cena) from vykony a"_s};
    framework::QueryParams params;
    framework::AppendConditions(lines, params, {}, {{u"a.datum>=:OD"_s, {{u"OD"_s, QDate(2026, 1, 1)}}}});
    lines << u"group by a.adresar"_s;
    EXPECT_EQ(lines, (QStringList{u"select a.adresar,sum(a.cena) from vykony a"_s, u" where "_s, u"a.datum>=:OD"_s,
                                  u"group by a.adresar"_s}));
    EXPECT_EQ(params.size(), 1);
}

// A Grouping has three texts: what to group by, a default order, and a last item. Without a grid
// order the default order is used; with "2 ASC" the grid's order stays. Either way the last item
// follows, taking the direction, and an empty last item adds nothing. Filters always come before
// the group by.
TEST(ListQuery, AGroupedSummaryKeepsTheConditionsAndOrdersByTheGridOrItsGroups)
{
    const QStringList select{u"select a.adresar,sum(a.cena) from vykony a"_s};
    const FilterLine od{u"a.datum>=:OD"_s, {{u"OD"_s, QDate(2026, 1, 1)}}};
    const framework::Grouping byCustomer{u"a.adresar,b.nazov"_s, u"b.nazov"_s, u"a.adresar"_s};
    struct Case {
        const char* name;
        framework::Grouping grouping;
        std::vector<FilterLine> filters;
        QString order;
        QString direction;
        QStringList tail;
    } cases[] = {
        {"no column sorts: the groups' order, the last item after it", byCustomer, {}, {}, u" DESC"_s,
         {u"group by a.adresar,b.nazov"_s, u"order by"_s, u"b.nazov DESC,a.adresar DESC"_s}},
        {"the grid's order, the last item still after it", byCustomer, {}, u"2 ASC"_s, u" ASC"_s,
         {u"group by a.adresar,b.nazov"_s, u"order by"_s, u"2 ASC,a.adresar ASC"_s}},
        {"no last item", {u"c.skratka"_s, u"c.skratka"_s, {}}, {}, {}, {},
         {u"group by c.skratka"_s, u"order by"_s, u"c.skratka"_s}},
        {"the filters before the groups", byCustomer, {od}, {}, {},
         {u" where "_s, u"a.datum>=:OD"_s, u"group by a.adresar,b.nazov"_s, u"order by"_s, u"b.nazov,a.adresar"_s}},
    };
    for (const Case& c : cases) {
        const ListQueryState s{.select = select, .marked = {}, .filters = c.filters, .order = c.order,
                               .direction = c.direction, .uniqueKeys = {}};
        const framework::ListQuery q = framework::BuildGroupedQuery(s, c.grouping);
        EXPECT_EQ(q.lines, select + c.tail) << c.name;
        // Only the od filter carries a parameter, so the count is 0 or 1.
        EXPECT_EQ(q.params.size(), c.filters.empty() ? 0 : 1) << c.name;
    }
}

// Both dates give a between, with the earlier date bound to OD even when passed second. One date
// gives an open comparison, and no dates give no line.
TEST(ListQuery, DateRangeExchangesAndOpensEitherEnd)
{
    const QDate early(2026, 1, 5), late(2026, 2, 7);
    struct Case {
        QDate from, to;
        std::optional<QString> condition;
        QDate od, doo;
    } cases[] = {
        {early, late, u"a.datum between :OD and :DO"_s, early, late},
        {late, early, u"a.datum between :OD and :DO"_s, early, late},  // the later from-date goes second
        {early, early, u"a.datum between :OD and :DO"_s, early, early},
        {early, {}, u"a.datum>=:OD"_s, early, {}},
        {{}, late, u"a.datum<=:DO"_s, {}, late},
        {{}, {}, std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        const std::optional<FilterLine> line = framework::DateRangeLine(u"a.datum"_s, c.from, c.to);
        ASSERT_EQ(line.has_value(), c.condition.has_value());
        if (!line)
            continue;
        EXPECT_EQ(line->condition, *c.condition);
        // Each parameter is checked by name: OD against the expected start, any other name against
        // the expected end.
        for (const auto& [name, value] : line->params)
            EXPECT_EQ(value.toDate(), name == u"OD"_s ? c.od : c.doo) << name.toStdString();
    }
}

} // namespace

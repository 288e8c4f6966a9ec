/*
 * Builds the SQL text and named parameters for the lookup combo box and the uniqueness checks as
 * SqlStatement values, which applyTo then copies into an fb::Query. Every builder appends lines in
 * the same order: the select list, then from, then the conditions, then order by. Table and column
 * names come from the LookupSource or UniqueQuery and are pasted into the text. Typed text and key
 * values only ever go into params. addKeyColumns records in keySlots which key slot each extra
 * selected column came from. The last two functions sort a failed statement's error and offer a
 * reconnect, asking at most once per event-loop turn after a refusal.
 */
#include "controls/lookup_sql.h"

#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "core/connection_recovery.h"
#include "core/text_helpers.h"

#include <QRegularExpression>
#include <QTimer>

namespace controls {
namespace {

// A typed text compared with a text column. The cast gives the parameter a
// type of its own, so a text longer than the column is simply unequal.
constexpr int kTextParamLength = 8191;

// Every typed-text comparison goes through this cast to a WIN1250 varchar of kTextParamLength, so
// the parameter's type never depends on the compared column.
QString textParam(const QString& name)
{
    return QStringLiteral("cast(:%1 as varchar(%2) character set WIN1250)").arg(name).arg(kTextParamLength);
}

// Binds the value as numeric(18,4), so the comparison is numeric whether numberParam produced a
// qlonglong or a double.
QString numberParamSql(const QString& name)
{
    return QStringLiteral("cast(:%1 as numeric(18,4))").arg(name);
}

// Whitespace-only text counts as empty; only the optional additional condition of a uniqueness
// query is tested with it.
bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// "," + each non-empty key column from slot `from` on, one line each.
void addKeyColumns(SqlStatement& st, const LookupSource& source, int from)
{
    // Slots are visited in ascending order, so keySlots lists the slot indices in the same order
    // as the extra columns. An empty slot adds to neither list. For example, keys {"ID", "",
    // "CODE"} from 0 adds ",ID" and ",CODE" with keySlots 0 and 2.
    for (int i = from; i < int(source.keys.size()); ++i) {
        if (source.keys[i].isEmpty())
            continue;
        st.lines << QLatin1Char(',') + source.keys[i];
        st.keySlots << i;
    }
}

// haveWhere says whether the statement already has a condition. The source's own filter is joined
// with "and" if so, and otherwise starts the where clause. Order by is always added last.
void addTail(SqlStatement& st, const LookupSource& source, bool haveWhere)
{
    if (!source.where.isEmpty())
        st.lines << (haveWhere ? QStringLiteral("and ") : QStringLiteral("where ")) + source.where;
    if (!source.orderBy.isEmpty())
        st.lines << QStringLiteral("order by ") + source.orderBy;
}

} // namespace

void SqlStatement::applyTo(fb::Query& query) const
{
    // The query's whole SQL is replaced by the lines, then each parameter is bound by name in the
    // order it was appended.
    query.sql = lines;
    for (const auto& p : params)
        query.setParam(p.first, p.second);
}

std::optional<QVariant> numberParam(const QString& text)
{
    // After trimming, accepts an optional minus, one to eighteen integer digits and an optional
    // fraction after a point or comma. Anything else gives nothing: empty text, exponents, spaces
    // or thousands separators.
    static const QRegularExpression kNumber(QStringLiteral("^-?[0-9]{1,18}([.,][0-9]+)?$"));
    const QString t = text.trimmed();
    if (!kNumber.match(t).hasMatch())
        return std::nullopt;
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // Text without a fraction becomes a qlonglong, so every integer digit is kept. "42" gives
    // qlonglong 42, while "12,5" becomes "12.5" and then the double 12.5.
    if (!c.contains(QLatin1Char('.'))) {
        const qlonglong n = c.toLongLong(&ok);
        if (ok)
            return QVariant(n);
    }
    const double d = c.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return QVariant(d);
}

std::optional<SqlStatement> uniqueStatement(const UniqueQuery& q, UniqueMatch match, const QString& text,
                                            const QVariant& key)
{
    SqlStatement st;
    // The first line always leaves out the row whose key is ownKey, so the edited record never
    // conflicts with itself. ownKey is written into the text as a number rather than bound.
    st.lines << QStringLiteral("Select first 1 %1 from %2 where %3<>%4")
                    .arg(q.selectColumn, q.table, q.keyColumn, QString::number(q.ownKey));
    switch (match) {
    case UniqueMatch::Key:
        st.lines << QStringLiteral("and %1=:VALUE").arg(q.testColumn);
        // Key compares testColumn with the key as text. A null key is kept as a null QVariant,
        // because toString would turn it into an empty string.
        st.params.append({QStringLiteral("VALUE"), key.isNull() ? QVariant() : QVariant(key.toString())});
        break;
    case UniqueMatch::Folded:
        st.lines << QStringLiteral("and %1_X=%2").arg(q.testColumn, textParam(QStringLiteral("VALUE")));
        st.params.append({QStringLiteral("VALUE"), UpperCSY(text)});
        break;
    case UniqueMatch::Number: {
        const auto n = numberParam(text);
        // A text that is not a number returns nothing rather than a statement, so the caller has
        // no query to run for it.
        if (!n)
            return std::nullopt;
        st.lines << QStringLiteral("and %1=%2").arg(q.testColumn, numberParamSql(QStringLiteral("VALUE")));
        st.params.append({QStringLiteral("VALUE"), *n});
        break;
    }
    case UniqueMatch::TextCollated:
        st.lines << QStringLiteral("and Upper(%1 Collate PXW_CSY)=Upper(%2 Collate PXW_CSY)")
                        .arg(q.testColumn, textParam(QStringLiteral("VALUE")));
        st.params.append({QStringLiteral("VALUE"), text});
        break;
    case UniqueMatch::Text:
        st.lines << QStringLiteral("and Upper(%1)=Upper(%2)").arg(q.testColumn, textParam(QStringLiteral("VALUE")));
        st.params.append({QStringLiteral("VALUE"), text});
        break;
    }
    // The additional line is appended as it stands, after the match condition, so it carries its
    // own connective.
    if (!blank(q.additional))
        st.lines << q.additional;
    return st;
}

SqlStatement appendTextStatement(const LookupSource& source, const QString& text)
{
    SqlStatement st;
    // "First 1" returns at most one row. The where clause is always written here, so addTail joins
    // SWhere with "and". basicAscii compares the field's _X copy; otherwise UpperKvo2 of the field
    // is compared. Either way the parameter is the text passed through UpperCSY.
    st.lines << QStringLiteral("Select First 1 ") + source.field;
    addKeyColumns(st, source, 0);
    st.lines << QStringLiteral("from ") + source.table + QStringLiteral(" where");
    if (source.basicAscii)
        st.lines << source.field + QStringLiteral("_X starting :DATA");
    else
        st.lines << QStringLiteral("UpperKvo2(") + source.field + QStringLiteral(") starting :DATA");
    st.params.append({QStringLiteral("DATA"), UpperCSY(text)});
    addTail(st, source, true);
    return st;
}

SqlStatement dropDownStatement(const LookupSource& source, ListFilter filter, const QString& text, int typedLength)
{
    SqlStatement st;
    st.lines << QStringLiteral("Select");
    if (source.distinct)
        st.lines << QStringLiteral("Distinct");
    st.lines << source.field;
    addKeyColumns(st, source, 0);
    st.lines << QStringLiteral("from ") + source.table;

    bool haveWhere = false;
    // Words splits the text on '*'. Each part that is not blank after trimming gets its own
    // numbered parameter, and all the conditions are joined with "and". For example, "*ab*cd"
    // gives DATA1 from "ab" and DATA2 from "cd". A text with no such part adds no condition, so it
    // lists every row, just like None.
    if (filter == ListFilter::Words) {
        int n = 0;
        for (const QString& part : text.split(QLatin1Char('*'))) {
            const QString word = UpperCSY(part.trimmed());
            if (word.isEmpty())
                continue;
            ++n;
            QString cond;
            // basicAscii takes precedence over onlyNumbers when both are set. Only the third form
            // wraps the field in UpperKvo2.
            if (source.basicAscii)
                cond = QStringLiteral("%1_x containing :DATA%2");
            else if (source.onlyNumbers)
                cond = QStringLiteral("%1 containing :DATA%2");
            else
                cond = QStringLiteral("UpperKvo2(%1) containing :DATA%2");
            st.lines << (haveWhere ? QStringLiteral("and ") : QStringLiteral("where ")) + cond.arg(source.field).arg(n);
            st.params.append({QStringLiteral("DATA%1").arg(n), word});
            haveWhere = true;
        }
    } else if (filter == ListFilter::Prefix) {
        // Only the first typedLength characters are used, and a negative length counts as 0. For
        // example, "Bratislava" with typedLength 3 uses "Bra". The basicAscii branch applies
        // UpperCSY before cutting, the others cut first. Prefix always opens a where clause, even
        // when the typed part is empty.
        const QString typed = text.left(qMax(0, typedLength));
        QString data;
        if (source.basicAscii) {
            st.lines << QStringLiteral("where %1_x starting :DATA").arg(source.field);
            data = UpperCSY(text).left(qMax(0, typedLength));
        } else if (source.onlyNumbers) {
            st.lines << QStringLiteral("where %1 starting :DATA").arg(source.field);
            data = typed;
        } else {
            st.lines << QStringLiteral("where UpperKvo2(%1) starting :DATA").arg(source.field);
            data = UpperCSY(typed);
        }
        st.params.append({QStringLiteral("DATA"), data});
        haveWhere = true;
    }
    addTail(st, source, haveWhere);
    return st;
}

SqlStatement findItStatement(const LookupSource& source, const QVariant& key)
{
    SqlStatement st;
    st.lines << QStringLiteral("Select ") + source.field;
    addKeyColumns(st, source, 1);
    // keys[0] is compared in the where clause, so addKeyColumns starts at slot 1. keys[0] is
    // expected to be non-empty.
    st.lines << QStringLiteral("from %1 Where %2=:SKEYVALUE").arg(source.table, source.keys[0]);
    st.params.append({QStringLiteral("SKEYVALUE"), key});
    addTail(st, source, true);
    return st;
}

SqlStatement findIt2Statement(const LookupSource& source, const QVariant& key, const QVariant& key2)
{
    SqlStatement st;
    st.lines << QStringLiteral("Select First 1 ") + source.field;
    addKeyColumns(st, source, 1);
    st.lines << QStringLiteral("from %1 Where %2=:SKEYVALUE").arg(source.table, source.keys[0]);
    st.params.append({QStringLiteral("SKEYVALUE"), key});
    // key2 is bound only when slot 1 names a column; otherwise the statement filters on the first
    // key alone and key2 is ignored.
    if (!source.keys[1].isEmpty()) {
        st.lines << QStringLiteral("and %1=:SKEYVALUE2").arg(source.keys[1]);
        st.params.append({QStringLiteral("SKEYVALUE2"), key2});
    }
    addTail(st, source, true);
    return st;
}

std::optional<SqlStatement> notExistStatement(const LookupSource& source, const QString& text)
{
    SqlStatement st;
    // The first key is selected explicitly right after the field and recorded as slot 0, then
    // slots 1 and up follow. So keySlots always starts with 0.
    st.lines << QStringLiteral("Select ") + source.field + QLatin1Char(',') + source.keys[0];
    st.keySlots << 0;
    addKeyColumns(st, source, 1);
    st.lines << QStringLiteral("from ") + source.table;
    if (source.basicAscii) {
        st.lines << QStringLiteral("where %1_X=%2").arg(source.field, textParam(QStringLiteral("SWHERE")));
        st.params.append({QStringLiteral("SWHERE"), UpperCSY(text)});
    } else if (source.onlyNumbers) {
        const auto n = numberParam(text);
        if (!n)
            return std::nullopt;
        // Both sides are compared as numbers: the field is cast to numeric and the parameter to
        // numeric(18,4). Text that is not a number never reaches here.
        st.lines << QStringLiteral("where Cast(%1 as numeric)=%2").arg(source.field, numberParamSql(QStringLiteral("SWHERE")));
        st.params.append({QStringLiteral("SWHERE"), *n});
    } else {
        st.lines << QStringLiteral("where Upper(%1 COLLATE PXW_CSY)=UPPER(%2 COLLATE PXW_CSY)")
                        .arg(source.field, textParam(QStringLiteral("SWHERE")));
        st.params.append({QStringLiteral("SWHERE"), text});
    }
    // There is no addTail call, so this statement has no order by; SWhere is joined with "and"
    // because a condition always exists.
    if (!source.where.isEmpty())
        st.lines << QStringLiteral("and ") + source.where;
    return st;
}

LostConnection offerReconnectAfter(const fb::Error& error)
{
    // Errors that are not a lost connection return Other without asking, so the caller reports
    // them.
    if (!fb::isConnectionLost(error))
        return LostConnection::Other;
    // Declined during this turn of the event loop: the other controls of the
    // same action (a form's lookups one after another) do not ask again.
    static bool declined = false;
    // declined is shared by every caller. After one refusal, the other lookups run in the same
    // event-loop turn return Lost silently.
    if (declined)
        return LostConnection::Lost;
    if (core::OfferReconnect(core::kConnectionLost))
        return LostConnection::Reconnected;
    declined = true;
    // The zero-delay timer clears the refusal once control returns to the event loop, so the next
    // user action asks again.
    QTimer::singleShot(0, [] { declined = false; });
    return LostConnection::Lost;
}

bool reconnectAfterLostCheck(const fb::Error& error)
{
    // Lost and Reconnected both give true; only errors that are not a lost connection give false.
    return offerReconnectAfter(error) != LostConnection::Other;
}

} // namespace controls

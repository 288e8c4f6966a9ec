/*
 * Keeps query rows column by column: each Column holds a null flag per row plus one typed vector
 * chosen by the field's kind. The ints vector carries integers, booleans, Julian days,
 * milliseconds of the day and combined timestamp keys. fromQuery and appendRow add one entry to
 * every column per row and then increase m_rows, which keeps all the vectors of a column as long
 * as m_rows. value and displayText turn the stored numbers back into values by kind. The free
 * functions displayText and toNumber give a report's printed text and numeric reading of any
 * QVariant.
 */
#include "framework/report/report_data.h"

#include <QLocale>

#include <cmath>

namespace report {

namespace {

// Milliseconds per day; the Julian day of a timestamp key is multiplied by it.
constexpr qint64 kMsPerDay = 86400000;

// A timestamp as the database holds it: a day and a time, no time zone.
qint64 stampKey(const QDateTime& dt)
{
    // Only the date and the wall-clock time count. Example: 2 Jan 2024 00:00:01.500 gives 2460312
    // × 86400000 + 1500.
    return dt.date().toJulianDay() * kMsPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime stampOf(qint64 key)
{
    // The quotient is the day and the remainder the milliseconds, so stampOf(stampKey(dt)) gives
    // back the same date and time.
    return QDateTime(QDate::fromJulianDay(key / kMsPerDay), QTime::fromMSecsSinceStartOfDay(int(key % kMsPerDay)));
}

// Writes n as two digits and moves p past them; n must lie between 0 and 99.
void twoDigits(QChar*& p, int n)
{
    *p++ = QChar(u'0' + n / 10);
    *p++ = QChar(u'0' + n % 10);
}

// "dd.MM.yyyy" and "dd.MM.yyyy hh:mm:ss" without the calendar machinery: a
// long list prints one of these in every row.
QString dateText(qint64 julianDay, int msecs, bool withTime)
{
    int y = 0, m = 0, d = 0;
    QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
    // Years outside 1 to 9999 do not fit four digits, so QDate formats the date alone.
    if (y < 1 || y > 9999)
        return QDate::fromJulianDay(julianDay).toString(QStringLiteral("dd.MM.yyyy"));
    // Exactly 10 or 19 characters, each one written below. Example: day 2460312 with 3723000 ms
    // and the time included gives "02.01.2024 01:02:03".
    QString s(withTime ? 19 : 10, Qt::Uninitialized);
    QChar* p = s.data();
    twoDigits(p, d);
    *p++ = u'.';
    twoDigits(p, m);
    *p++ = u'.';
    // The year is written as two pairs: 2024 becomes "20", then "24".
    twoDigits(p, y / 100);
    twoDigits(p, y % 100);
    if (withTime) {
        const int secs = msecs / 1000;
        *p++ = u' ';
        twoDigits(p, secs / 3600);
        *p++ = u':';
        twoDigits(p, secs / 60 % 60);
        *p++ = u':';
        twoDigits(p, secs % 60);
    }
    return s;
}

} // namespace

ReportData::ReportData(const QList<FieldInfo>& fields)
    : m_fields(fields)
{
    // One column per field. m_index maps the upper-cased name to its position, so a later name
    // that differs only in case replaces the earlier entry.
    m_columns.resize(size_t(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        m_index.insert(fields[i].name.toUpper(), i);
        m_columns[size_t(i)].kind = kindOf(fields[i]);
        m_columns[size_t(i)].scale = fields[i].scale;
    }
}

ReportData::Kind ReportData::kindOf(const FieldInfo& field)
{
    switch (field.type) {
    case fb::FieldType::SmallInt:
    case fb::FieldType::Integer:
    case fb::FieldType::BigInt:
        // A positive scale marks a NUMERIC held as a scaled integer, so such a column is stored as
        // Float and read as a double.
        return field.scale > 0 ? Kind::Float : Kind::Int;
    case fb::FieldType::Float:
    case fb::FieldType::Double: return Kind::Float;
    case fb::FieldType::Date: return Kind::Date;
    case fb::FieldType::Time: return Kind::Time;
    case fb::FieldType::Timestamp: return Kind::Stamp;
    case fb::FieldType::Boolean: return Kind::Bool;
    default: return Kind::Text;
    }
}

ReportData ReportData::fromQuery(fb::Query& query)
{
    QList<FieldInfo> fields;
    const int count = query.fieldCount();
    for (int i = 0; i < count; ++i) {
        const fb::Field f = query.field(i);
        FieldInfo info{f.name(), f.type(), f.scale()};
        // Floating-point columns get scale -1, so displayText chooses the digits itself instead of
        // a fixed count.
        if (info.type == fb::FieldType::Float || info.type == fb::FieldType::Double)
            info.scale = -1;
        fields.append(info);
    }
    ReportData data(fields);
    // Reads from the current row to eof; rows the query has already passed are left out.
    while (!query.eof()) {
        for (int i = 0; i < count; ++i)
            data.appendFromField(data.m_columns[size_t(i)], query.field(i));
        ++data.m_rows;
        query.next();
    }
    return data;
}

int ReportData::fieldIndex(const QString& name) const
{
    return m_index.value(name.toUpper(), -1);
}

void ReportData::appendRow(const QVariantList& values)
{
    // Values beyond the field count are ignored, and missing values become null.
    for (size_t i = 0; i < m_columns.size(); ++i)
        appendValue(m_columns[i], int(i) < values.size() ? values[int(i)] : QVariant());
    ++m_rows;
}

void ReportData::appendFromField(Column& c, const fb::Field& f)
{
    const bool null = f.isNull();
    // A null still pushes a placeholder (0, 0.0 or empty text), so the flag vector and the value
    // vector stay the same length.
    c.nulls.push_back(null);
    switch (c.kind) {
    case Kind::Int: c.ints.push_back(null ? 0 : f.asInt64()); break;
    case Kind::Bool: c.ints.push_back(null ? 0 : f.asBool()); break;
    case Kind::Float: c.floats.push_back(null ? 0.0 : f.asDouble()); break;
    case Kind::Date: c.ints.push_back(null ? 0 : f.asDate().toJulianDay()); break;
    case Kind::Time: c.ints.push_back(null ? 0 : f.asTime().msecsSinceStartOfDay()); break;
    case Kind::Stamp: c.ints.push_back(null ? 0 : stampKey(f.asDateTime())); break;
    case Kind::Text: c.texts.push_back(null ? QString() : f.asString()); break;
    }
}

void ReportData::appendValue(Column& c, const QVariant& v)
{
    const bool null = !v.isValid() || v.isNull();
    c.nulls.push_back(null);
    switch (c.kind) {
    case Kind::Int:
    case Kind::Bool: c.ints.push_back(null ? 0 : v.toLongLong()); break;
    // Text such as "1,5" goes through toNumber, so text that cannot be parsed is stored as 0, not
    // as null.
    case Kind::Float: c.floats.push_back(null ? 0.0 : toNumber(v)); break;
    case Kind::Date: c.ints.push_back(null ? 0 : v.toDate().toJulianDay()); break;
    case Kind::Time: c.ints.push_back(null ? 0 : v.toTime().msecsSinceStartOfDay()); break;
    case Kind::Stamp: c.ints.push_back(null ? 0 : stampKey(v.toDateTime())); break;
    case Kind::Text: c.texts.push_back(null ? QString() : v.toString()); break;
    }
}

bool ReportData::isNull(int row, int field) const
{
    // There is no bounds check: row and field must lie below rowCount and fieldCount.
    return m_columns[size_t(field)].nulls[size_t(row)];
}

QVariant ReportData::value(int row, int field) const
{
    const Column& c = m_columns[size_t(field)];
    const size_t r = size_t(row);
    if (c.nulls[r])
        return {};
    switch (c.kind) {
    case Kind::Int: return QVariant(c.ints[r]);
    // A Bool is stored as 0 or 1 and read back as true for any value other than 0.
    case Kind::Bool: return QVariant(c.ints[r] != 0);
    case Kind::Float: return QVariant(c.floats[r]);
    case Kind::Date: return QVariant(QDate::fromJulianDay(c.ints[r]));
    case Kind::Time: return QVariant(QTime::fromMSecsSinceStartOfDay(int(c.ints[r])));
    case Kind::Stamp: return QVariant(stampOf(c.ints[r]));
    case Kind::Text: return QVariant(c.texts[r]);
    }
    return {};
}

QString ReportData::displayText(int row, int field) const
{
    const Column& c = m_columns[size_t(field)];
    const size_t r = size_t(row);
    if (c.nulls[r])
        return {};
    switch (c.kind) {
    // Integers print without locale grouping: 1234567 becomes "1234567".
    case Kind::Int: return QString::number(c.ints[r]);
    case Kind::Text: return c.texts[r];
    case Kind::Date: return dateText(c.ints[r], 0, false);
    case Kind::Stamp: return dateText(c.ints[r] / kMsPerDay, int(c.ints[r] % kMsPerDay), true);
    // Keeps the column's scale: 3.5 in a column of scale 2 prints as "3.50" or "3,50", depending
    // on the locale.
    case Kind::Float: return report::displayText(QVariant(c.floats[r]), c.scale);
    // Time and Bool take the QVariant path and come out as "hh:mm:ss" and áno or nie.
    default: return report::displayText(value(row, field), c.scale);
    }
}

QString displayText(const QVariant& v, int scale)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Any scale of 0 or more sets the number of decimals, and 0 gives none.
        if (scale >= 0)
            return QLocale().toString(d, 'f', scale);
        // Free precision: whole numbers plainly, others with what they carry.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QLocale().toString(d, 'f', 0);
        // Example: 12.0 prints as "12" and 0.1 as "0.1"; values of 1e15 and above, and non-finite
        // ones, use up to 15 significant digits.
        return QLocale().toString(d, 'g', 15);
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("áno") : QStringLiteral("nie");
    default: return v.toString();
    }
}

// Text is tried in C format first ("1.5"), then in the user's locale ("1,5"); if both fail, the
// result is 0 with ok false. A date becomes its Julian day, so subtracting two dates gives a
// number of days.
double toNumber(const QVariant& v, bool* ok)
{
    bool good = true;
    double d = 0;
    if (!v.isValid() || v.isNull()) {
        good = false;
    } else if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        d = s.toDouble(&good);
        if (!good)
            d = QLocale().toDouble(s, &good);
        if (!good)
            d = 0;
    } else if (v.typeId() == QMetaType::QDate) {
        d = double(v.toDate().toJulianDay());
    } else {
        d = v.toDouble(&good);
        if (!good)
            d = 0;
    }
    if (ok)
        *ok = good;
    return d;
}

} // namespace report

/*
 * Parses what the user typed into date and time fields; part() reads one fixed-width group of
 * digits. A date is either a signed day shift of the field's current date, or digits read by
 * position with each missing part filled from the current date or from today. A time is two
 * two-digit groups, filled from the current hour and minute.
 */
#include "controls/date_entry.h"

namespace controls {
namespace {

// The part of the text at [from, from+length), or -1 when missing or not a number.
int part(const QString& text, int from, int length)
{
    // mid past the end of the text gives an empty string, so a short entry leaves the later parts
    // missing instead of failing; a negative number is refused too.
    const QString p = text.mid(from, length);
    if (p.isEmpty())
        return -1;
    bool ok = false;
    const int v = p.toInt(&ok);
    return ok && v >= 0 ? v : -1;
}

} // namespace

DateEntry parseDateEntry(const QString& text, const QDate& current, const QDate& today)
{
    DateEntry result;
    // Signs are counted anywhere in the text, so "5+3" and "+5-3" both fail: a sign must come
    // first and be the only one.
    const qsizetype signs = text.count(QLatin1Char('+')) + text.count(QLatin1Char('-'));
    if (signs > 0) {
        const bool leading = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'));
        if (!leading || signs > 1) {
            result.status = DateEntry::UnknownCommand;
            return result;
        }
        if (!current.isValid()) {
            result.status = DateEntry::NoDateToShift;
            return result;
        }
        bool ok = false;
        // Text after the sign that is not a number counts as zero, so a bare "+" or "-" keeps the
        // date unchanged.
        int days = text.mid(1).trimmed().toInt(&ok);
        if (!ok)
            days = 0;
        result.status = DateEntry::Ok;
        result.date = current.addDays(text.startsWith(QLatin1Char('-')) ? -days : days);
        return result;
    }

    QString digits = text.trimmed();
    digits.remove(QLatin1Char('.'));
    int day = part(digits, 0, 2);
    int month = part(digits, 2, 2);
    int year = -1;
    const QString yearText = digits.mid(4, 4);
    if (!yearText.isEmpty()) {
        year = part(digits, 4, 4);
        // A year of one or two digits is windowed by the pivot's last two digits, 29: 29 becomes
        // 2029, 30 becomes 1930, and 5 becomes 2005.
        if (year >= 0 && yearText.size() <= 2)
            year += year <= kPivotYear % 100 ? 2000 : 1900;
    }
    if (day < 0)
        day = current.isValid() ? current.day() : 0;
    if (month < 0)
        month = current.isValid() ? current.month() : today.month();
    if (year < 0)
        year = current.isValid() ? current.year() : today.year();

    if (!QDate::isValid(year, month, day)) {
        result.status = DateEntry::Invalid;
        return result;
    }
    result.status = DateEntry::Ok;
    result.date = QDate(year, month, day);
    return result;
}

QTime parseTimeEntry(const QString& text, int currentHour, int currentMinute)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(':'));
    int hour = part(digits, 0, 2);
    int minute = part(digits, 2, 2);
    if (hour < 0)
        hour = currentHour;
    if (minute < 0)
        minute = currentMinute;
    // Seconds are always zero; "2460" reads as hour 24 and fails, giving an invalid QTime.
    if (!QTime::isValid(hour, minute, 0))
        return {};
    return QTime(hour, minute);
}

} // namespace controls

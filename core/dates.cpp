#include "core/dates.h"

#include <utility>

QDate AddYear(int years, const QDate& date)
{
    if (!date.isValid())
        return date;
    const QDate result(date.year() + years, date.month(), date.day());
    if (result.isValid())
        return result;
    // Only 29 February lands here: keep the month, take its last day.
    return QDate(date.year() + years, date.month(), 28);
}

bool Vymen_Datumy(QDate& first, QDate& second)
{
    if (first.isNull() || second.isNull() || first <= second)
        return false;
    std::swap(first, second);
    return true;
}

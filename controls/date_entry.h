#pragma once

// Reading what the user typed into a date or time field.

#include <QDate>
#include <QString>
#include <QTime>

namespace controls {

// Two-digit years up to this one belong to this century, later ones to the last.
inline constexpr int kPivotYear = 2029;

struct DateEntry {
    enum Status {
        Ok,              // date holds the result
        NoDateToShift,   // "+N" or "-N" on a field without a date
        UnknownCommand,  // a sign elsewhere than first, or several signs
        Invalid,         // day, month and year form no date
    };
    Status status = Invalid;
    QDate date;
};

// Digits by position (day 1-2, month 3-4, year 5-8; dots are ignored), a
// missing part taken from the field's date or, without one, from today; or a
// shift "+N"/"-N" of the field's date by N days.
DateEntry parseDateEntry(const QString& text, const QDate& current, const QDate& today);

// Hours from characters 1-2, minutes from 3-4 (a colon is ignored), a missing
// part taken from the current time's. An invalid QTime when they form no time.
QTime parseTimeEntry(const QString& text, int currentHour, int currentMinute);

} // namespace controls

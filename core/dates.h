#pragma once

// Date procedures on plain values; the date-edit versions live with the date controls.

#include <QDate>

// 29 February into a year without it gives 28 February.
QDate AddYear(int years, const QDate& date);
// The value part of Vymen_Datumy: exchanges the two dates when the first is
// later; an empty (null) date on either side leaves both alone. Returns whether
// they were exchanged.
bool Vymen_Datumy(QDate& first, QDate& second);

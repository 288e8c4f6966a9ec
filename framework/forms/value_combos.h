#pragma once

// The two kinds of combo box the entry forms and filters keep building: a
// value list of table ponuky, and the distinct values already typed into one
// column of a table.

#include <QString>

class QWidget;
class TIBComboBox;

namespace fb {
class Database;
}

namespace framework {

// The rows of ponuky with this zaradenie, shown by text in the order
// poradie,text, the stored code cislo as key; condition narrows the rows
// ("cislo<10").
TIBComboBox* ValueListCombo(fb::Database& db, const QString& zaradenie, const QString& condition = {},
                            int maxLength = 50, QWidget* parent = nullptr);

// The distinct values of column in table, ordered by it: a free list where a
// value nobody used yet is a new value, not an error. condition narrows the
// rows (an age limit such as "datum>current_date-365").
TIBComboBox* DistinctValuesCombo(fb::Database& db, const QString& table, const QString& column, int maxLength,
                                 const QString& condition = {}, QWidget* parent = nullptr);

// The same list for a column with an index on (column collate win1250),
// read by the database's HODNOTY_STLPCA one step along that index per
// distinct value, so it costs as many look-ups as there are values, not a
// sort of every row. Empty texts are left out.
TIBComboBox* IndexedValuesCombo(fb::Database& db, const QString& table, const QString& column, int maxLength,
                                QWidget* parent = nullptr);

} // namespace framework

#pragma once

// What the status-bar totals of a list are made of: exact sums of money
// columns and the panels' number format.

#include <QString>

namespace framework {

class DataSet;

// The sum of a column over every fetched row in hundredths, exact; an empty
// value counts as 0. A missing column sums to 0.
qint64 SumCents(const DataSet& data, const QString& field);

// An amount as "%9.2n " followed by the regional currency symbol: thousands
// separators, two decimals, at least 9 characters wide.
QString MoneyPanelText(qint64 cents);
// The same with a fixed currency text ("Sk") instead of the regional one.
QString MoneyPanelText(qint64 cents, const QString& currency);

} // namespace framework

/*
 * Keeps money totals in integer hundredths. SumCents adds a column over the rows fetched so far,
 * and MoneyPanelText prints cents with the locale's separators, at least nine characters wide,
 * followed by a currency.
 */
#include "framework/forms/list_totals.h"

#include "framework/grid/data_set.h"

#include <QLocale>

namespace framework {

qint64 SumCents(const DataSet& data, const QString& field)
{
    const int col = data.fieldIndex(field);
    if (col < 0)
        return 0;
    qint64 sum = 0;
    // Only rows already fetched are added; rows the data set hasn't read yet are not in the sum.
    for (int row = 0; row < data.fetchedCount(); ++row)
        sum += data.decimalValue(row, col, 2);
    return sum;
}

QString MoneyPanelText(qint64 cents)
{
    return MoneyPanelText(cents, QLocale().currencySymbol());
}

QString MoneyPanelText(qint64 cents, const QString& currency)
{
    const QLocale locale;
    // Sign and magnitude are split: -123456 gives whole 1234 and part 56, printed as "1,234.56" in
    // an English locale, then prefixed with the minus.
    const qint64 whole = (cents < 0 ? -cents : cents) / 100;
    const int part = int((cents < 0 ? -cents : cents) % 100);
    // Whole units through the locale (separators), the decimals appended, so
    // no amount passes through binary floating point.
    QString text = locale.toString(whole) + locale.decimalPoint() + QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
    if (cents < 0)
        text.prepend(locale.negativeSign());
    return text.rightJustified(9, QLatin1Char(' ')) + QLatin1Char(' ') + currency;
}

} // namespace framework

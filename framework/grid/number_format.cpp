/*
 * Reads a column's number format into its separator, decimal and suffix parts, and formats integer
 * amounts counted in units of 10^-decimals in a given locale.
 */
#include "framework/grid/number_format.h"

#include <QRegularExpression>

namespace framework {

std::optional<NumberFormat> NumberFormat::parse(const QString& format)
{
    static const QRegularExpression pattern(QStringLiteral("^(,?)[#0]*(?:\\.(0+))?(.*)$"));
    const QRegularExpressionMatch m = pattern.match(format);
    // At least one digit placeholder: "dd.MM.yyyy" is no number format.
    if (!m.hasMatch() || !format.contains(QRegularExpression(QStringLiteral("^,?[#0]"))))
        return std::nullopt;
    NumberFormat f;
    f.thousands = !m.captured(1).isEmpty();
    f.decimals = int(m.captured(2).size());
    f.suffix = m.captured(3);
    return f;
}

QString NumberFormat::text(qint64 value, const QLocale& locale) const
{
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    const qint64 magnitude = value < 0 ? -value : value;
    QLocale l = locale;
    l.setNumberOptions(thousands ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    // Integer part and fraction come from dividing by 10^decimals: 123456 with two decimals gives
    // 1234 and 56, shown as "1,234.56" in an English locale with grouping.
    QString s = l.toString(magnitude / unit);
    if (decimals > 0)
        s += l.decimalPoint() + QStringLiteral("%1").arg(magnitude % unit, decimals, 10, QLatin1Char('0'));
    // The sign is added last because the integer part of -5 at two decimals is 0, which would drop
    // it.
    if (value < 0)
        s.prepend(l.negativeSign());
    return s + suffix;
}

} // namespace framework

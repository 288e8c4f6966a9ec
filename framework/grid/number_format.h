#pragma once

// The number formats of list columns and status-bar panels, in the form the
// module descriptions write them: ",0.00" gives thousands separators and two
// decimals, text after the digits (",0.00 Sk") follows the number. Amounts
// are formatted from whole hundredths (or other units), never through binary
// floating point, so what the database holds is what shows.

#include <QLocale>
#include <QString>

#include <optional>

namespace framework {

struct NumberFormat {
    int decimals = 0;
    bool thousands = false;
    QString suffix;  // as written, its leading blank included

    // None when the text is no number format (a date format, for instance).
    static std::optional<NumberFormat> parse(const QString& format);
    // value in units of 10^-decimals.
    QString text(qint64 value, const QLocale& locale) const;
};

} // namespace framework

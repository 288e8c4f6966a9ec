#include "number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <langinfo.h>
#include <locale.h>

namespace vermo {

std::optional<std::string> formatNumber(double value, int decimals, std::string_view thousandsSeparator)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const int places = std::clamp(decimals, 0, kMaxDecimals);
    const double magnitude = std::fabs(value);

    // A double m * 2^(e - 53) has at most 53 - e binary places, and as many
    // decimal ones; printing that many (and at least one past the places kept)
    // gives its exact value, so the rounding below sees the true digits and
    // never a neighbour's.
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    const int exact = std::clamp(53 - exponent, 0, 1074);
    const int precision = std::max(places + 1, exact);

    // 309 integer digits, the point and 1074 places at most.
    std::array<char, 1400> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                         std::chars_format::fixed, precision);
    if (ec != std::errc())
        return std::nullopt;
    const std::string_view printed(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t point = printed.find('.');

    // The integer digits and the kept places, then the first dropped place.
    std::string digits(printed.substr(0, point));
    digits.append(printed.substr(point + 1, static_cast<std::size_t>(places)));
    // The first dropped digit decides: from 5 on the rest is at least a half,
    // and a half goes away from zero.
    if (printed[point + 1 + static_cast<std::size_t>(places)] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i > 0)
            ++digits[i - 1];
        else
            digits.insert(digits.begin(), '1');
    }
    // A carry out of the top digit lengthens the integer part.
    const std::size_t intLength = digits.size() - static_cast<std::size_t>(places);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;

    std::string text;
    text.reserve(digits.size() + intLength / 3 * thousandsSeparator.size() + 2);
    if (value < 0 && !zero)
        text += '-';
    for (std::size_t i = 0; i < intLength; ++i) {
        if (i > 0 && (intLength - i) % 3 == 0)
            text += thousandsSeparator;
        text += digits[i];
    }
    if (places > 0) {
        text += ',';
        text.append(digits, intLength, std::string::npos);
    }
    return text;
}

std::string separatorFromLocale(std::string_view s)
{
    const std::string slovak = " ";
    if (s.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(s[0]);
        // Printable ASCII but the comma; an 8-bit locale's own byte (a
        // no-break space as a rule) cannot be told from Windows-1250.
        if (c > ' ' && c < 0x7F && c != ',')
            return std::string(s);
        return slovak;
    }
    // A UTF-8 right single quotation mark (Swiss) has a Windows-1250 byte; the
    // other multi-byte separators are no-break or thin spaces.
    if (s == "\xE2\x80\x99")
        return "\x92";
    return slovak;
}

const std::string& environmentThousandsSeparator()
{
    static const std::string separator = [] {
        locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
        if (numeric == static_cast<locale_t>(nullptr))
            return separatorFromLocale({});
        const char* sep = nl_langinfo_l(THOUSEP, numeric);
        std::string result = separatorFromLocale(sep != nullptr ? std::string_view(sep) : std::string_view());
        freelocale(numeric);
        return result;
    }();
    return separator;
}

}  // namespace vermo

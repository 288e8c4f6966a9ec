// Num2Text and NumInWords.

#include "number_functions.h"

#include "num_in_words_svk.h"
#include "number_format.h"

#include <cmath>

namespace vermo {

std::optional<std::string> num2Text(double value, std::int32_t decimals)
{
    return formatNumber(value, decimals, environmentThousandsSeparator());
}

std::optional<std::string> numInWords(std::optional<double> value, std::string_view language)
{
    if (language != "SVK")
        return std::string("unknown language");
    if (!value)
        return std::nullopt;
    // Cut toward zero; whatever does not fit the spelled range (NaN too) is
    // "too large" before it could overflow the conversion to 64 bits.
    const double whole = std::trunc(*value);
    const auto limit = static_cast<double>(kNumInWordsLimit);
    return NumInWordSVK(std::fabs(whole) < limit ? static_cast<std::int64_t>(whole) : kNumInWordsLimit);
}

}  // namespace vermo

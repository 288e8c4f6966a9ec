#pragma once

// Num2Text's formatting, kept apart from the entry point so that it can be
// tested with any thousands separator. No Firebird here.

#include <optional>
#include <string>
#include <string_view>

namespace vermo {

// Decimals outside this range are brought into it.
inline constexpr int kMaxDecimals = 18;

// value with `decimals` digits after a decimal comma, the digits before it
// grouped by three with `thousandsSeparator`, rounded half away from zero on the
// exact binary value. No sign when the rounded value is zero. Every finite
// double is written out in full (at most 309 integer digits); NaN and the
// infinities give nothing.
std::optional<std::string> formatNumber(double value, int decimals, std::string_view thousandsSeparator);

// The Windows-1250 thousands separator for a locale's THOUSEP text, given as
// the locale's own bytes. No separator, any kind of space, or a comma (which
// would read as the decimal comma) gives the Slovak space; an ASCII mark or a
// mark that Windows-1250 holds is kept.
std::string separatorFromLocale(std::string_view localeSeparator);

// The separator of the numeric locale that the environment names (LC_ALL,
// LC_NUMERIC, LANG), read through a locale object of our own: the process-wide
// locale is neither read nor changed. Worked out once per process.
const std::string& environmentThousandsSeparator();

}  // namespace vermo

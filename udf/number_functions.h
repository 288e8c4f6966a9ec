#pragma once

// Num2Text and NumInWords: one implementation behind both entry layers.
// No Firebird types here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vermo {

// The amount with a decimal comma, grouped by the server's thousands
// separator; nothing for NaN and the infinities.
std::optional<std::string> num2Text(double value, std::int32_t decimals);

// "unknown language" unless the language is exactly SVK; otherwise the whole
// part of the amount in Slovak words, or nothing when there is no amount.
std::optional<std::string> numInWords(std::optional<double> value, std::string_view language);

}  // namespace vermo

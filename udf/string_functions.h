#pragma once

// Modulo, the Windows-1250 case mappings, the search key, IsEmptyString and
// the library's version: one implementation behind both entry layers (the
// legacy UDF and the UDR plugin). No Firebird types here.

#include <cstdint>
#include <string_view>

namespace vermo {

// The remainder truncated toward zero; 0 for a divisor of 0 (and for INT_MIN / -1).
std::int32_t modulo(std::int32_t dividend, std::int32_t divisor);

// Each writes text.size() mapped bytes to out.
void upperKvo(std::string_view text, char* out);
void lowerKvo(std::string_view text, char* out);
void upperKvo2(std::string_view text, char* out);

// An empty text or one of nothing but blanks in its first 255 characters.
bool isEmptyString(std::string_view text);

// The library's file version, major.minor.release.build.
std::string_view version();

}  // namespace vermo

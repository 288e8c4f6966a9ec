// Modulo, the Windows-1250 case mappings, the search key, IsEmptyString and
// Version. Nothing here allocates, so nothing can throw.

#include "string_functions.h"

#include "fold_tables.h"

#ifndef VERMO_UDF_VERSION
#error "VERMO_UDF_VERSION must name the library's version"
#endif

namespace vermo {
namespace {

void mapInto(std::string_view text, const fold::Table& table, char* out)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
}

// Blanks as they come from typed or pasted text: the no-break space (A0) too.
bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0xA0;
}

constexpr std::size_t kEmptyStringLookahead = 255;

}  // namespace

std::int32_t modulo(std::int32_t dividend, std::int32_t divisor)
{
    // INT_MIN % -1 overflows in the processor; its remainder is 0 anyway.
    if (divisor == 0 || divisor == -1)
        return 0;
    return dividend % divisor;
}

void upperKvo(std::string_view text, char* out) { mapInto(text, fold::kUpper, out); }
void lowerKvo(std::string_view text, char* out) { mapInto(text, fold::kLower, out); }
void upperKvo2(std::string_view text, char* out) { mapInto(text, fold::kSearchKey, out); }

bool isEmptyString(std::string_view text)
{
    const std::string_view head = text.substr(0, kEmptyStringLookahead);
    for (const char c : head) {
        if (!isBlank(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string_view version() { return VERMO_UDF_VERSION; }

}  // namespace vermo

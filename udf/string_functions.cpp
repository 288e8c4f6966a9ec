// Modulo, the Windows-1250 case mappings, the search key, IsEmptyString and
// Version. Nothing here allocates but the result, so nothing can throw.

#include "fold_tables.h"
#include "server_buffer.h"
#include "vermo_udf.h"

#include <climits>

#ifndef VERMO_UDF_VERSION
#error "VERMO_UDF_VERSION must name the library's version"
#endif

namespace {

char* mapped(const char* text, const vermo::fold::Table& table) noexcept
{
    if (text == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(text);
    char* result = vermo::serverAlloc(length + 1);
    if (result == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < length; ++i)
        result[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
    result[length] = '\0';
    return result;
}

// Blanks as they come from typed or pasted text: the no-break space (A0) too.
bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0xA0;
}

constexpr std::size_t kEmptyStringLookahead = 255;

}  // namespace

extern "C" {

ISC_LONG Modulo(const ISC_LONG* dividend, const ISC_LONG* divisor)
{
    if (dividend == nullptr || divisor == nullptr || *divisor == 0)
        return 0;
    // INT_MIN % -1 overflows in the processor; its remainder is 0 anyway.
    if (*divisor == -1)
        return 0;
    return *dividend % *divisor;
}

char* UpperKvo(const char* text) { return mapped(text, vermo::fold::kUpper); }
char* LowerKvo(const char* text) { return mapped(text, vermo::fold::kLower); }
char* UpperKvo2(const char* text) { return mapped(text, vermo::fold::kSearchKey); }

// A NULL, an empty text or one of nothing but blanks in its first 255
// characters counts as empty.
ISC_LONG IsEmptyString(const char* text)
{
    if (text == nullptr)
        return 1;
    for (std::size_t i = 0; i < kEmptyStringLookahead && text[i] != '\0'; ++i) {
        if (!isBlank(static_cast<unsigned char>(text[i])))
            return 0;
    }
    return 1;
}

char* Version() { return vermo::toServer(VERMO_UDF_VERSION); }

}  // extern "C"

#pragma once

// Byte tables of the Windows-1250 case mappings and of the diacritics-free
// search key. The server library maps with them, and the program's own
// client-side folding must use the very same key table, so both include this
// header instead of keeping copies that could drift apart.

#include <array>
#include <cstddef>

namespace vermo::fold {

using Table = std::array<unsigned char, 256>;

struct BytePair {
    unsigned char lower;
    unsigned char upper;
};

// The Windows-1250 letters with both cases in the code page, besides a-z.
// ß (DF), µ (B5) and ÷ (F7) have no partner and stay as they are.
inline constexpr BytePair kCasePairs[] = {
    {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F},  // š ś ť ž ź
    {0xB3, 0xA3}, {0xB9, 0xA5}, {0xBA, 0xAA}, {0xBE, 0xBC}, {0xBF, 0xAF},  // ł ą ş ľ ż
    {0xE0, 0xC0}, {0xE1, 0xC1}, {0xE2, 0xC2}, {0xE3, 0xC3}, {0xE4, 0xC4},  // ŕ á â ă ä
    {0xE5, 0xC5}, {0xE6, 0xC6}, {0xE7, 0xC7}, {0xE8, 0xC8}, {0xE9, 0xC9},  // ĺ ć ç č é
    {0xEA, 0xCA}, {0xEB, 0xCB}, {0xEC, 0xCC}, {0xED, 0xCD}, {0xEE, 0xCE},  // ę ë ě í î
    {0xEF, 0xCF}, {0xF0, 0xD0}, {0xF1, 0xD1}, {0xF2, 0xD2}, {0xF3, 0xD3},  // ď đ ń ň ó
    {0xF4, 0xD4}, {0xF5, 0xD5}, {0xF6, 0xD6}, {0xF8, 0xD8}, {0xF9, 0xD9},  // ô ő ö ř ů
    {0xFA, 0xDA}, {0xFB, 0xDB}, {0xFC, 0xDC}, {0xFD, 0xDD}, {0xFE, 0xDE},  // ú ű ü ý ţ
};

struct KeyRow {
    char key;
    const char* bytes;  // the accented capitals and smalls that fold to key
};

// The search key drops only the accents of these letters; every other accented
// letter keeps its accent and its case.
inline constexpr KeyRow kKeyRows[] = {
    {'A', "\xC1\xC4\xE1\xE4"},                  // Á Ä á ä
    {'C', "\xC8\xE8"},                          // Č č
    {'D', "\xCF\xEF"},                          // Ď ď
    {'E', "\xC9\xCC\xE9\xEC"},                  // É Ě é ě
    {'I', "\xCD\xED"},                          // Í í
    {'L', "\xA3\xB3\xBC\xBE\xC5\xE5"},          // Ł ł Ľ ľ Ĺ ĺ
    {'N', "\xD2\xF2"},                          // Ň ň
    {'O', "\xD3\xD4\xD5\xD6\xF3\xF4\xF5\xF6"},  // Ó Ô Ő Ö ó ô ő ö
    {'R', "\xC0\xD8\xE0\xF8"},                  // Ŕ Ř ŕ ř
    {'S', "\x8A\x8C\x9A\x9C"},                  // Š Ś š ś
    {'T', "\x8D\x9D"},                          // Ť ť
    {'U', "\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC"},  // Ů Ú Ű Ü ů ú ű ü
    {'Y', "\xDD\xFD"},                          // Ý ý
    {'Z', "\x8E\x8F\x9E\x9F"},                  // Ž Ź ž ź
};

namespace detail {

constexpr Table identity()
{
    Table t{};
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<unsigned char>(i);
    return t;
}

constexpr Table makeUpper()
{
    Table t = identity();
    for (unsigned char c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 'a' + 'A');
    for (const BytePair& p : kCasePairs)
        t[p.lower] = p.upper;
    return t;
}

constexpr Table makeLower()
{
    Table t = identity();
    for (unsigned char c = 'A'; c <= 'Z'; ++c)
        t[c] = static_cast<unsigned char>(c - 'A' + 'a');
    for (const BytePair& p : kCasePairs)
        t[p.upper] = p.lower;
    return t;
}

constexpr Table makeSearchKey()
{
    Table t = identity();
    for (const KeyRow& row : kKeyRows)
        for (const char* b = row.bytes; *b != '\0'; ++b)
            t[static_cast<unsigned char>(*b)] = static_cast<unsigned char>(row.key);
    for (unsigned char c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 'a' + 'A');
    return t;
}

}  // namespace detail

// UpperKvo: a-z and the 40 pairs above to their capitals.
inline constexpr Table kUpper = detail::makeUpper();
// LowerKvo: the exact inverse of kUpper.
inline constexpr Table kLower = detail::makeLower();
// UpperKvo2: the search key, plain capitals for the letters of kKeyRows and a-z.
inline constexpr Table kSearchKey = detail::makeSearchKey();

constexpr unsigned char upper(unsigned char c) { return kUpper[c]; }
constexpr unsigned char lower(unsigned char c) { return kLower[c]; }
constexpr unsigned char searchKey(unsigned char c) { return kSearchKey[c]; }

}  // namespace vermo::fold

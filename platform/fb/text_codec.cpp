/*
 * Converts between QString and Windows-1250 bytes using a 128-entry table for the upper half of
 * the byte range; bytes below 0x80 map to themselves. Encoding looks up each UTF-16 unit in the
 * table. The strict encoder throws at the first unit without a byte, while the lossy one writes
 * '?' in its place. Decoding turns the table's zero entries into U+FFFD.
 */
#include "text_codec.h"

#include <array>

namespace fb {
namespace {

// Windows-1250 bytes 0x80..0xFF; 0 marks the five undefined bytes.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

} // namespace

namespace {

// Searches the table linearly; the zero entries can never match, because any value below 0x80 has
// already returned. A unit without a byte gives -1.
int win1250Byte(char16_t u)
{
    if (u < 0x80)
        return u;
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u)
            return int(0x80 + i);
    }
    return -1;
}

// Returns both units of a surrogate pair that starts at at, so the reported character is the whole
// code point; any other unit comes back alone.
QString codePointAt(const QString& text, qsizetype at)
{
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return text.mid(at, 2);
    return text.mid(at, 1);
}

} // namespace

UnencodableText::UnencodableText(const QString& character, qsizetype position)
    : std::runtime_error("text holds a character Windows-1250 cannot hold: " + character.toStdString())
    , m_character(character)
    , m_position(position)
{
}

bool isWin1250(char16_t unicode)
{
    return win1250Byte(unicode) >= 0;
}

// position counts UTF-16 units and is left untouched when every unit has a byte; an empty result
// means the whole text encodes.
QString firstUnencodable(const QString& text, qsizetype* position)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (win1250Byte(text.at(i).unicode()) < 0) {
            if (position)
                *position = i;
            return codePointAt(text, i);
        }
    }
    return {};
}

QByteArray toWin1250(const QString& text)
{
    QByteArray out;
    // Each UTF-16 unit gives one byte, so the reserve equals the output size when nothing throws.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = win1250Byte(text.at(i).unicode());
        if (byte < 0)
            throw UnencodableText(codePointAt(text, i), i);
        out.append(static_cast<char>(byte));
    }
    return out;
}

QByteArray toWin1250Lossy(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Works one UTF-16 unit at a time, so each unit without a byte becomes its own '?'.
    for (QChar c : text) {
        const int byte = win1250Byte(c.unicode());
        out.append(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

QString fromWin1250(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x80)
            out.append(QChar(u));
        else
            out.append(kHigh[u - 0x80] ? QChar(kHigh[u - 0x80]) : QChar(0xFFFD));
    }
    return out;
}

} // namespace fb

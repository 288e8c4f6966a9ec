/*
 * Wraps text in one pass over 1-based positions. It remembers the last space, hyphen or tab seen
 * outside quotes as the candidate break, and emits text up to that break once the width is passed.
 */
#include "wrap_text.h"

namespace vermo {
namespace {

bool isBreakChar(char c) { return c == ' ' || c == '-' || c == '\t'; }
bool isQuote(char c) { return c == '\'' || c == '"'; }

}  // namespace

std::string wrapText(std::string_view s, long long width)
{
    // Positions count from 1, as in the description of the wrapping.
    const std::size_t length = s.size();
    const auto at = [s](std::size_t position) { return s[position - 1]; };

    std::string out;
    out.reserve(length + length / 4 + 2);
    long long column = 1;
    std::size_t position = 1;
    std::size_t lineStart = 1;
    std::size_t breakPosition = 0;
    char quote = '\0';
    bool existingBreak = false;

    while (position <= length) {
        const char c = at(position);
        if (c == '\r') {
            // A CR LF outside quotes becomes a forced break at its LF, so the pair stays at the
            // end of the emitted line and no second CR LF is added.
            if (quote == '\0' && position < length && at(position + 1) == '\n') {
                existingBreak = true;
                ++position;
                breakPosition = position;
            }
        } else if (isBreakChar(c)) {
            if (quote == '\0')
                breakPosition = position;
        } else if (isQuote(c)) {
            if (c == quote)
                quote = '\0';
            else if (quote == '\0')
                quote = c;
        }
        ++position;
        ++column;

        // With "ab cd" and width 3, the space at 3 becomes the break and column reaches 4 after
        // it. So "ab " is emitted, then CR LF, and "cd" is appended at the end.
        if (quote == '\0' && (existingBreak || (column > width && breakPosition > lineStart))) {
            column = static_cast<long long>(position - breakPosition);
            out.append(s.substr(lineStart - 1, breakPosition - lineStart + 1));
            if (!isQuote(c)) {
                while (position <= length
                       && (isBreakChar(at(position)) || at(position) == '\r' || at(position) == '\n'))
                    ++position;
            }
            // A break needs at least two characters after it.
            if (!existingBreak && position < length)
                out += "\r\n";
            lineStart = breakPosition + 1;
            existingBreak = false;
        }
    }
    if (lineStart <= length)
        out.append(s.substr(lineStart - 1));
    return out;
}

}  // namespace vermo

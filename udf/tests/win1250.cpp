/*
 * Turns text between UTF-8 and Windows-1250 with the system's iconv for the tests. The process
 * aborts, with a message, on any text the converter cannot open or convert, so a bad expectation
 * can never pass silently.
 */
#include "win1250.h"

#include <cstdio>
#include <cstdlib>

#include <iconv.h>

namespace vermotest {
namespace {

std::string convert(std::string_view in, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open");
        std::abort();
    }
    // Four output bytes per input byte, plus four, covers either direction. The unused tail is cut
    // off at the end.
    std::string out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
        std::fprintf(stderr, "cannot convert \"%.*s\" from %s to %s\n", static_cast<int>(in.size()), in.data(), from, to);
        std::abort();
    }
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

std::string w1250(std::string_view utf8Text) { return convert(utf8Text, "WINDOWS-1250", "UTF-8"); }

std::string utf8(std::string_view win1250) { return convert(win1250, "UTF-8", "WINDOWS-1250"); }

}  // namespace vermotest

// libFuzzer target for the blob and string functions over a fake blob control
// record. The first bytes pick the function, the width and how the text is cut
// into segments; the rest is the text. Besides the sanitizers' checks, each
// function's result must keep a property that holds for every input.

#include "fake_blob.h"
#include "fake_ib_util.h"

#include "udf/vermo_udf.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using vermotest::FakeBlob;
using vermotest::ServerText;

namespace {

// Traps instead of returning, so libFuzzer records the input as a crash whenever a property fails.
void require(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// With no zero byte, find gives npos and the whole string is kept.
std::string upToZero(const std::string& s) { return s.substr(0, s.find('\0')); }

std::string withoutLineBreaks(const std::string& s)
{
    std::string r;
    for (char c : s) {
        if (c != '\r' && c != '\n')
            r += c;
    }
    return r;
}

std::string asciiUpper(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

void fuzzWrap(const std::string& text, ISC_LONG width, const std::vector<std::size_t>& sizes)
{
    FakeBlob a(FakeBlob::split(text, sizes)), out;
    BlobWrap(a.record(), &width, out.record());
    // Wrapping only inserts CR LF pairs.
    const std::string whole = upToZero(text);
    const std::string wrapped = out.written();
    // Each inserted break adds exactly two bytes, so the output is never shorter and differs by an
    // even count.
    require(wrapped.size() >= whole.size() && (wrapped.size() - whole.size()) % 2 == 0);
    // Line breaks already in the input are stripped from both sides too, so only the remaining
    // bytes are compared.
    require(withoutLineBreaks(wrapped) == withoutLineBreaks(whole));
}

void fuzzUpperAndCat(const std::string& text, std::size_t cut, const std::vector<std::size_t>& sizes)
{
    {
        FakeBlob a(FakeBlob::split(text, sizes)), out;
        BlobUpper(a.record(), out.record());
        // The expected result ends at the first zero and changes only a-z, so bytes from 0x80 up
        // must come back as they were.
        require(out.written() == asciiUpper(upToZero(text)));
    }
    const std::string first = text.substr(0, cut), second = text.substr(cut);
    {
        // The second half is cut with the sizes reversed, so the two inputs get different segment
        // lengths.
        FakeBlob a(FakeBlob::split(first, sizes)), b(FakeBlob::split(second, {sizes.rbegin(), sizes.rend()})), out;
        BlobCat(a.record(), b.record(), out.record());
        // Concatenation copies segment by segment, so zero bytes survive and the whole text must
        // come back.
        require(out.written() == text);
    }
    {
        FakeBlob a(FakeBlob::split(first, sizes)), out;
        // Passed as a C string, the second half ends at its first zero.
        BlobCatStr(a.record(), second.c_str(), out.record());
        require(out.written() == first + upToZero(second));
    }
}

void fuzzCompare(const std::string& text, std::size_t cut, const std::vector<std::size_t>& sizes)
{
    {
        // The same text cut with a different size list must still compare equal, however the
        // segments fall.
        FakeBlob a(FakeBlob::split(text, sizes)), b(FakeBlob::split(text, {cut + 1}));
        require(BlobComp(a.record(), b.record()) == 1);
    }
    {
        FakeBlob a(FakeBlob::split(text, sizes)), b(FakeBlob::split(asciiUpper(text), {cut + 1}));
        require(BlobIComp(a.record(), b.record()) == 1);
    }
    const std::string other = text.substr(cut);
    FakeBlob a(FakeBlob::split(text, sizes)), b(FakeBlob::split(other, sizes));
    // Fresh blobs are built because the first comparison has already read a and b; the result must
    // not depend on argument order.
    FakeBlob a2(FakeBlob::split(text, sizes)), b2(FakeBlob::split(other, sizes));
    require(BlobComp(a.record(), b.record()) == BlobComp(b2.record(), a2.record()));
}

void fuzzStrings(const std::string& text)
{
    const std::string s = upToZero(text);
    const ServerText upper(UpperKvo(s.c_str())), lower(LowerKvo(s.c_str())), key(UpperKvo2(s.c_str()));
    require(upper && lower && key);
    // None of the three mappings may turn a byte into zero, so each result keeps the input's
    // length.
    require(std::strlen(upper.get()) == s.size() && std::strlen(lower.get()) == s.size()
            && std::strlen(key.get()) == s.size());
    const ServerText lowerOfUpper(LowerKvo(upper.get()));
    // Lowering the uppercased text must give the same bytes as lowering the original.
    require(std::strcmp(lowerOfUpper.get(), lower.get()) == 0);
    const ISC_LONG empty = IsEmptyString(s.c_str());
    require(empty == 0 || empty == 1);
    FakeBlob out;
    StrBlob(s.c_str(), out.record());
    require(out.written() == s);
}

void fuzzNumbers(const std::uint8_t* data, std::size_t size)
{
    // Eight bytes of double, then the decimals right after them.
    if (size < 12)
        return;
    double value;
    std::memcpy(&value, data, sizeof value);
    ISC_LONG decimals;
    std::memcpy(&decimals, data + 8, sizeof decimals);
    const ServerText text(Num2Text(&value, &decimals));
    // A non-finite value gives no text, and every finite one must give some.
    require(static_cast<bool>(text) == std::isfinite(value));
    if (text) {
        // Read back, the text is the value rounded to the places kept.
        std::string plain;
        // Keeps digits and the sign, turns the decimal comma into a point and drops any thousands
        // separator, so strtod can read it back.
        for (const char* p = text.get(); *p != '\0'; ++p) {
            if (*p == ',')
                plain += '.';
            else if (*p == '-' || (*p >= '0' && *p <= '9'))
                plain += *p;
        }
        const int places = decimals < 0 ? 0 : decimals > 18 ? 18 : decimals;
        const double back = std::strtod(plain.c_str(), nullptr);
        // With decimals 2 the allowed error is 0.005; the extra terms absorb strtod's rounding and
        // the double's own precision.
        require(std::fabs(back - value) <= 0.5 * std::pow(10.0, -places) * (1 + 1e-9) + std::fabs(value) * 1e-15);
    }
    const ServerText words(NumInWords(&value, &decimals, "SVK"));
    require(static_cast<bool>(words));
    // data here is the value's first byte, so the divisor runs from -128 to 127, zero included.
    const ISC_LONG dividend = decimals, divisor = static_cast<ISC_LONG>(data[0]) - 128;
    const ISC_LONG remainder = Modulo(&dividend, &divisor);
    require(divisor == 0 ? remainder == 0 : std::abs(static_cast<long long>(remainder)) < std::abs(static_cast<long long>(divisor)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // Five cases, 0 to 4; 4 falls to the number checks.
    const unsigned op = data[0] % 5;
    // The signed cast lets width run from -128 to 127, so negative widths are tried as well.
    const auto width = static_cast<ISC_LONG>(static_cast<std::int8_t>(data[1]));
    // For data[2] = 20 the sizes are 7, 3 and 80; the third is always 60 or more.
    const std::vector<std::size_t> sizes = {1u + data[2] % 7u, 1u + data[2] / 7u % 13u, 60u + data[2]};
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    // cut is always below the text's size, or 0 for an empty text.
    const std::size_t cut = text.empty() ? 0 : data[3] % text.size();

    switch (op) {
    case 0: fuzzWrap(text, width, sizes); break;
    case 1: fuzzUpperAndCat(text, cut, sizes); break;
    case 2: fuzzCompare(text, cut, sizes); break;
    case 3: fuzzStrings(text); break;
    default: fuzzNumbers(data + 4, size - 4); break;
    }
    return 0;
}

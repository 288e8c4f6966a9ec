// UpperKvo, LowerKvo, UpperKvo2, IsEmptyString, Modulo and Version called as
// the server calls them.

#include "fake_ib_util.h"
#include "win1250.h"

#include "udf/vermo_udf.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace vermotest;

namespace {

using TextFunction = char* (*)(const char*);

// Takes ownership of the returned CSTRING so it is freed with free, as the server would after use.
ServerText call(TextFunction f, const std::string& text) { return ServerText(f(text.c_str())); }

// One byte-mapping function under test. Position i of from becomes position i of to once both are
// turned into Windows-1250.
struct Mapping {
    const char* name;
    TextFunction function;
    const char* from;  // every character the function changes...
    const char* to;    // ...and what it becomes
};

// The letters each function changes, in UTF-8; every other byte must pass unchanged.
const Mapping kMappings[] = {
    {"UpperKvo", UpperKvo,
     "abcdefghijklmnopqrstuvwxyzšśťžźłąşľżŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZŠŚŤŽŹŁĄŞĽŻŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ"},
    {"LowerKvo", LowerKvo,
     "ABCDEFGHIJKLMNOPQRSTUVWXYZŠŚŤŽŹŁĄŞĽŻŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ",
     "abcdefghijklmnopqrstuvwxyzšśťžźłąşľżŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ"},
    {"UpperKvo2", UpperKvo2,
     "abcdefghijklmnopqrstuvwxyzÁÄáäČčĎďÉĚéěÍíŁłĽľĹĺŇňÓÔŐÖóôőöŔŘŕřŠŚšśŤťŮÚŰÜůúűüÝýŽŹžź",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZAAAACCDDEEEEIILLLLLLNNOOOOOOOORRRRSSSSTTUUUUUUUUYYZZZZ"},
};

// gtest prints the parameter by this name in failure messages instead of dumping the raw text
// bytes.
void PrintTo(const Mapping& m, std::ostream* os) { *os << m.name; }

class ByteMapping : public ::testing::TestWithParam<Mapping> {};

// First the listed letters must map as given. Then each byte from 1 to 255 is fed in one string,
// and every byte outside from must come back unchanged at the same position. Byte 0 is left out
// because it would end the C string.
TEST_P(ByteMapping, ChangesExactlyItsLettersOverAllBytes)
{
    const Mapping& m = GetParam();
    const std::string from = w1250(m.from);
    const std::string to = w1250(m.to);
    // The two strings differ in UTF-8 length, so pairing byte for byte is only checked after
    // conversion.
    ASSERT_EQ(from.size(), to.size());
    EXPECT_EQ(textOf(call(m.function, from)), to);

    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string mapped = textOf(call(m.function, all));
    ASSERT_EQ(mapped.size(), all.size());
    const std::set<char> changing(from.begin(), from.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (changing.count(all[i]) == 0) {
            // The string starts at byte 1, so position i holds byte value i + 1.
            EXPECT_EQ(mapped[i], all[i]) << m.name << " changed byte 0x" << std::hex << (i + 1);
        }
    }
}

// Each instance is named after its function, so a failure shows which table broke.
INSTANTIATE_TEST_SUITE_P(Tables, ByteMapping, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return std::string(info.param.name); });

struct Example {
    TextFunction function;
    const char* in;
    const char* out;
};

TEST(StringFunctions, TurnTextsAsDocumented)
{
    // Letters outside the tables pass unchanged. ß has no one-byte capital, µ and ÷ are left
    // alone, and UpperKvo2 drops accents only from the letters its table lists, so ą, ę and the
    // rest of that line stay as they are.
    const Example examples[] = {
        {UpperKvo, "žltý kôň", "ŽLTÝ KÔŇ"},
        {LowerKvo, "ŽLTÝ KÔŇ", "žltý kôň"},
        {UpperKvo, "straße", "STRAßE"},
        {UpperKvo, "µ ÷", "µ ÷"},
        {UpperKvo2, "Žltý kôň", "ZLTY KON"},
        {UpperKvo2, "Łódź", "LODZ"},
        {UpperKvo2, "Kraków ąę", "KRAKOW ąę"},
        {UpperKvo2, "âăąćçęëîđńşţżÂĂĄĆÇĘËÎĐŃŞŢŻß", "âăąćçęëîđńşţżÂĂĄĆÇĘËÎĐŃŞŢŻß"},
        {UpperKvo, "", ""},
        {LowerKvo, "", ""},
        {UpperKvo2, "", ""},
    };
    for (const Example& e : examples)
        EXPECT_EQ(textOf(call(e.function, w1250(e.in))), w1250(e.out)) << e.in;
}

TEST(StringFunctions, NullGivesNull)
{
    for (TextFunction f : {UpperKvo, LowerKvo, UpperKvo2})
        EXPECT_EQ(f(nullptr), nullptr);
}

// With the allocator failing on this thread, every CSTRING-returning entry point gives null. This
// includes the "unknown language" reply of NumInWords, which also needs server memory.
TEST(StringFunctions, NoMemoryGivesNullForEveryTextResult)
{
    const double amount = 2500;
    const ISC_LONG decimals = 2;
    AllocatorFailure failing;
    EXPECT_EQ(UpperKvo("abc"), nullptr);
    EXPECT_EQ(LowerKvo("ABC"), nullptr);
    EXPECT_EQ(UpperKvo2("abc"), nullptr);
    EXPECT_EQ(Version(), nullptr);
    EXPECT_EQ(Num2Text(&amount, &decimals), nullptr);
    EXPECT_EQ(NumInWords(&amount, &decimals, "SVK"), nullptr);
    EXPECT_EQ(NumInWords(&amount, &decimals, "svk"), nullptr);
}

// The remainder takes the sign of the dividend: -17 mod 5 gives -2. A divisor of 0 gives 0, and so
// does INT_MIN mod -1, whose quotient would overflow. INT_MIN mod 3 gives -2 because -2147483648 =
// 3 × -715827882 - 2.
TEST(Modulo, TruncatesTowardZeroAndNeverTraps)
{
    struct Case {
        ISC_LONG dividend, divisor, remainder;
    };
    const Case cases[] = {
        {17, 5, 2},        {-17, 5, -2},     {17, -5, 2},         {-17, -5, -2}, {7, -3, 1},
        {-7, 3, -1},       {17, 0, 0},       {INT_MIN, -1, 0},    {INT_MIN, 3, -2}, {INT_MAX, -1, 0},
        {INT_MIN, INT_MIN, 0}, {5, INT_MIN, 5}, {0, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Modulo(&c.dividend, &c.divisor), c.remainder) << c.dividend << " mod " << c.divisor;
}

TEST(IsEmptyString, BlankOrMissingTextCountsAsEmpty)
{
    struct Case {
        std::string text;
        ISC_LONG empty;
    };
    // 254 blanks then x puts x at index 254, inside the first 255 characters, so the text is not
    // empty. With 255 blanks, x sits at index 255 and is never looked at.
    const Case cases[] = {
        {"", 1},
        {"   ", 1},
        {" \t\r\n\v\f", 1},
        {"\xA0 ", 1},  // no-break space
        {"a", 0},
        {"  x  ", 0},
        {"-", 0},
        {std::string(254, ' ') + "x", 0},
        // Only the first 255 characters are looked at.
        {std::string(255, ' ') + "x", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEmptyString(c.text.c_str()), c.empty) << '"' << c.text << '"';
    // A null argument counts as empty, not as an error.
    EXPECT_EQ(IsEmptyString(nullptr), 1);
}

TEST(Version, IsTheLibraryVersion)
{
    EXPECT_EQ(textOf(ServerText(Version())), "1.4.0.7");
}

}  // namespace

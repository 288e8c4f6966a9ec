// Num2Text and NumInWords: the formatting with any separator, and the entry points.

#include "fake_ib_util.h"
#include "win1250.h"

#include "udf/number_format.h"
#include "udf/vermo_udf.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace vermotest;

namespace {

struct FormatCase {
    double value;
    int decimals;
    const char* text;
};

// Halves round away from zero only when the double's exact binary value reaches the half. 0.125 is
// exact, so it gives 0,13, while 2.675 is stored a little below, so it gives 2,67. Decimals
// outside 0..18 act as the nearest bound: 1.5 with -3 gives "2", and 0.1 with 25 shows 18 of its
// binary digits.
TEST(FormatNumber, GroupsByThreeWithDecimalCommaAndRoundsHalfAwayOnTheExactValue)
{
    const FormatCase cases[] = {
        {1234567.891, 2, "1 234 567,89"},
        {-1234.5, 0, "-1 235"},
        {0.5, 3, "0,500"},
        {0.125, 2, "0,13"},
        {-0.125, 2, "-0,13"},
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {-0.5, 0, "-1"},
        {0, 0, "0"},
        {0, 2, "0,00"},
        {-0.0, 1, "0,0"},
        {-0.001, 2, "0,00"},  // rounds to zero: no sign
        {123, 0, "123"},
        {1234, 0, "1 234"},
        {123456, 0, "123 456"},
        {-123456.7, 1, "-123 456,7"},
        // The binary value lies just below the half: no rounding up.
        {2.675, 2, "2,67"},
        {1.005, 2, "1,00"},
        {999.9951, 2, "1 000,00"},
        {999999.5, 0, "1 000 000"},
        // Decimals are brought into 0..18.
        {1.5, -3, "2"},
        {0.1, 25, "0,100000000000000006"},
        {5e-324, 18, "0,000000000000000000"},
        // Past 18 significant digits the exact value of the double is written.
        {1e20, 0, "100 000 000 000 000 000 000"},
        {1e23, 1, "99 999 999 999 999 991 611 392,0"},
    };
    // ASSERT ends the test at the first case that gives no text, so the dereference below never
    // reads an empty optional.
    for (const FormatCase& c : cases) {
        const auto text = vermo::formatNumber(c.value, c.decimals, " ");
        ASSERT_TRUE(text.has_value()) << c.value;
        EXPECT_EQ(*text, c.text) << c.value << " with " << c.decimals;
    }
}

TEST(FormatNumber, WritesTheLargestDoubleInFullAndNoNonNumber)
{
    const auto largest = vermo::formatNumber(-DBL_MAX, 18, " ");
    ASSERT_TRUE(largest.has_value());
    // -DBL_MAX has 309 integer digits, a multiple of three, so the leading group is a full "179"
    // after the sign.
    EXPECT_EQ(largest->substr(0, 13), "-179 769 313 ");
    // The length is the sign, the 309 digits, 102 separators between the 103 groups of three, the
    // decimal comma and 18 decimals.
    EXPECT_EQ(largest->size(), 1 + 309 + 102 + 1 + 18u);
    // NaN and infinity give no value at all rather than some text.
    EXPECT_FALSE(vermo::formatNumber(std::numeric_limits<double>::quiet_NaN(), 2, " "));
    EXPECT_FALSE(vermo::formatNumber(std::numeric_limits<double>::infinity(), 2, " "));
}

TEST(FormatNumber, UsesTheSeparatorItIsGiven)
{
    // The separator is inserted as given, and the decimal mark stays a comma whatever the
    // separator is.
    EXPECT_EQ(vermo::formatNumber(1234567.891, 2, ".").value(), "1.234.567,89");
    EXPECT_EQ(vermo::formatNumber(-1234567, 0, "'").value(), "-1'234'567");
}

TEST(ThousandsSeparator, KeepsPlainMarksAndMakesSpacesAndCommasASpace)
{
    struct Case {
        const char* locale;
        const char* separator;
    };
    // An empty mark, a comma, and any kind of space all become one ASCII space. A comma would
    // otherwise read as the decimal comma.
    const Case cases[] = {
        {"", " "},                  // C and POSIX: none, so the Slovak space
        {".", "."},                 // de_DE
        {"'", "'"},                 // de_CH of old
        {"\xE2\x80\x99", "\x92"},   // de_CH: right single quotation mark
        {",", " "},                 // en_US: would read as the decimal comma
        {"\xC2\xA0", " "},          // sk_SK.UTF-8: no-break space
        {"\xE2\x80\xAF", " "},      // fr_FR.UTF-8: narrow no-break space
        {"\xA0", " "},              // an 8-bit locale's no-break space
    };
    for (const Case& c : cases)
        EXPECT_EQ(vermo::separatorFromLocale(c.locale), c.separator) << c.locale;
    // Num2Text joins groups with this value, so the process environment must always yield some
    // separator.
    EXPECT_FALSE(vermo::environmentThousandsSeparator().empty());
}

TEST(Num2Text, FormatsWithTheServersSeparator)
{
    // The expectation is built from the same environment separator, so the test holds under any
    // locale the runner uses.
    const std::string& sep = vermo::environmentThousandsSeparator();
    const double value = 1234567.891;
    const ISC_LONG decimals = 2;
    EXPECT_EQ(textOf(ServerText(Num2Text(&value, &decimals))), "1" + sep + "234" + sep + "567,89");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN or a missing value gives a null CSTRING, which the server takes as SQL NULL.
    EXPECT_EQ(Num2Text(&nan, &decimals), nullptr);
    EXPECT_EQ(Num2Text(nullptr, &decimals), nullptr);
}

TEST(NumInWords, SpellsTheWholePartInSlovakOnly)
{
    struct Case {
        double value;
        const char* language;
        const char* text;
    };
    const double huge = 1e300;
    // Only the whole part is spelled. 2999.99 reads as 2999, 0.99 reads as 0 and so gives empty
    // text, and -5.5 reads as -5. Anything from 2e10 up, including infinities and NaN, gets the
    // big-number text. The language must match "SVK" exactly, with no other case and no trailing
    // blank.
    const Case cases[] = {
        {2500, "SVK", "dvetisícpäťsto"},
        {2500.99, "SVK", "dvetisícpäťsto"},
        {2999.99, "SVK", "dvetisícdeväťstodeväťdesiatdeväť"},
        {0, "SVK", ""},
        {0.99, "SVK", ""},
        {-5.5, "SVK", "mínuspäť"},
        {19999999999.9, "SVK", "deväťnásťmiliárddeväťstodeväťdesiatdeväťmiliónovdeväťstodeväťdesiatdeväťtisíc"
                               "deväťstodeväťdesiatdeväť"},
        {2e10, "SVK", "!!!!! veľké číslo !!!!!"},
        {huge, "SVK", "!!!!! veľké číslo !!!!!"},
        {-huge, "SVK", "!!!!! veľké číslo !!!!!"},
        {std::numeric_limits<double>::infinity(), "SVK", "!!!!! veľké číslo !!!!!"},
        {std::numeric_limits<double>::quiet_NaN(), "SVK", "!!!!! veľké číslo !!!!!"},
        {2500, "svk", "unknown language"},
        {2500, "SVK ", "unknown language"},
        {2500, "", "unknown language"},
        {2500, "CZE", "unknown language"},
    };
    // The second argument is not used by NumInWords, so any value will do.
    const ISC_LONG ignored = 0;
    for (const Case& c : cases)
        EXPECT_EQ(textOf(ServerText(NumInWords(&c.value, &ignored, c.language))), w1250(c.text))
            << c.value << " " << c.language;
    const double amount = 1;
    // A null decimals pointer is tolerated, and a null language counts as no language.
    EXPECT_EQ(textOf(ServerText(NumInWords(&amount, nullptr, nullptr))), "unknown language");
}

}  // namespace

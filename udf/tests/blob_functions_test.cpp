// The blob functions over a fake blob control record.

#include "fake_blob.h"
#include "win1250.h"

#include "udf/vermo_udf.h"
#include "udf/wrap_text.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vermotest;

namespace {

using Segments = std::vector<std::string>;
// A blob argument: its segments, or nullopt for SQL NULL.
using BlobArg = std::optional<Segments>;

// A null blob is a record without a handle, which the functions must tell apart from an empty
// blob; the "NULL and empty" comparison cases depend on that.
FakeBlob makeBlob(const BlobArg& arg) { return arg ? FakeBlob(*arg) : FakeBlob::null(); }

// True when every read asked for 1 to 65535 bytes. The fake records each buffer size, and a size
// that wrapped past 16 bits shows up as 0, which the fake answers with an empty read that would
// never end.
bool readsWithinLimits(const FakeBlob& b)
{
    for (unsigned size : b.requests) {
        if (size == 0 || size > 65535)
            return false;
    }
    return true;
}

// A NULL side adds nothing, and two NULLs leave the output without a single segment. Segments pass
// through unmerged, e.g. {"ab","c"} and {"def","g"} stay four segments.
TEST(BlobCat, JoinsPresentBlobsSegmentBySegment)
{
    struct Case {
        BlobArg a, b;
        Segments out;
    };
    const Case cases[] = {
        {Segments{"abc"}, std::nullopt, {"abc"}},
        {std::nullopt, Segments{"def"}, {"def"}},
        {std::nullopt, std::nullopt, {}},
        {Segments{"ab", "c"}, Segments{"def", "g"}, {"ab", "c", "def", "g"}},
        {Segments{}, Segments{}, {}},
    };
    for (const Case& c : cases) {
        FakeBlob a = makeBlob(c.a), b = makeBlob(c.b), out;
        BlobCat(a.record(), b.record(), out.record());
        EXPECT_EQ(out.writtenSegments, c.out);
    }
}

// 65535 is the largest segment a 16-bit length can carry. Three such segments and "tail" must come
// through byte for byte, with no read asking for 65536, which would wrap to 0.
TEST(BlobCat, CopiesSegmentsOfTheLargestSizeThroughA16BitRead)
{
    const std::string big(65535, 'x');
    FakeBlob a({big, big, "tail"}), b({big}), out;
    BlobCat(a.record(), b.record(), out.record());
    EXPECT_EQ(out.written(), big + big + "tail" + big);
    EXPECT_TRUE(readsWithinLimits(a));
    EXPECT_TRUE(readsWithinLimits(b));
}

// Each call gets either a null record pointer or a record with a null handle as its output. Every
// call must return without writing a segment.
TEST(BlobCat, DoesNothingWithoutAnOutputBlob)
{
    FakeBlob a({"abc"}), nullOut = FakeBlob::null();
    BlobCat(a.record(), nullptr, nullptr);
    BlobCat(a.record(), nullptr, nullOut.record());
    BlobCatStr(a.record(), "x", nullptr);
    StrBlob("x", nullOut.record());
    BlobUpper(a.record(), nullOut.record());
    const ISC_LONG width = 3;
    BlobWrap(a.record(), &width, nullptr);
    EXPECT_TRUE(nullOut.writtenSegments.empty());
}

// A null string leaves the blob as it is, a NULL blob with a string gives the string alone, and
// with both absent nothing is written.
TEST(BlobCatStr, AppendsTheStringAsOneSegment)
{
    struct Case {
        BlobArg a;
        const char* s;
        Segments out;
    };
    const Case cases[] = {
        {Segments{"ab", "c"}, "def", {"ab", "c", "def"}},
        {std::nullopt, "def", {"def"}},
        {Segments{"abc"}, nullptr, {"abc"}},
        {std::nullopt, nullptr, {}},
    };
    for (const Case& c : cases) {
        FakeBlob a = makeBlob(c.a), out;
        BlobCatStr(a.record(), c.s, out.record());
        EXPECT_EQ(out.writtenSegments, c.out);
    }
}

// The null string must leave no segment at all, while the empty string is checked only for an
// empty joined output.
TEST(StrBlob, WritesTheStringAsOneSegment)
{
    FakeBlob out, none, empty;
    StrBlob("abc def", out.record());
    StrBlob(nullptr, none.record());
    StrBlob("", empty.record());
    EXPECT_EQ(out.writtenSegments, Segments{"abc def"});
    EXPECT_TRUE(none.writtenSegments.empty());
    EXPECT_EQ(empty.written(), "");
}

// Only a to z change case, so Windows-1250 š and í keep their small letters while "pka" becomes
// "PKA".
TEST(BlobUpper, TurnsOnlyAsciiLettersToCapitals)
{
    struct Case {
        BlobArg a;
        std::string out;
    };
    const Case cases[] = {
        {Segments{w1250("šípka")}, w1250("šíPKA")},
        {Segments{"Abc", " xyz!"}, "ABC XYZ!"},
        {Segments{std::string("ab\0cd", 5)}, "AB"},  // the text ends at a zero byte
        {Segments{}, ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        FakeBlob a = makeBlob(c.a), out;
        BlobUpper(a.record(), out.record());
        EXPECT_EQ(out.written(), c.out);
    }
}

// 150000 bytes, read in parts of 65535, 100 and 7, must come out as exactly three segments of
// 65535, 65535 and 18930 bytes. No output segment exceeds what a 16-bit length holds.
TEST(BlobUpper, WritesALongTextInSegmentsTheServerAccepts)
{
    const std::string text(150000, 'q');
    FakeBlob a(FakeBlob::split(text, {65535, 100, 7})), out;
    BlobUpper(a.record(), out.record());
    EXPECT_EQ(out.written(), std::string(150000, 'Q'));
    ASSERT_EQ(out.writtenSegments.size(), 3u);
    EXPECT_EQ(out.writtenSegments[0].size(), 65535u);
    EXPECT_TRUE(readsWithinLimits(a));
}

// 1 means equal. NULL equals only NULL and never an empty blob, and BlobIComp folds ASCII case
// only, so á and Á still differ.
TEST(BlobCompare, ComparesBytesWhateverTheSegments)
{
    struct Case {
        const char* what;
        BlobArg a, b;
        ISC_LONG equal, equalIgnoringCase;
    };
    const std::string text = "Dlhý text, ktorý sa číta po kúskoch rôznej dĺžky. 0123456789";
    // other differs only in its last digit (9 becomes 8), so only a read to the very end tells the
    // two texts apart.
    const std::string other = text.substr(0, text.size() - 1) + "8";
    const std::string upper = "DLH\xFD TEXT, KTOR\xFD SA \xE8\xCDTA";  // accents stay as they are
    const Case cases[] = {
        {"two NULLs", std::nullopt, std::nullopt, 1, 1},
        {"NULL and empty", std::nullopt, Segments{}, 0, 0},
        {"empty and NULL", Segments{}, std::nullopt, 0, 0},
        {"two empty", Segments{}, Segments{}, 1, 1},
        {"abc and ABC", Segments{"abc"}, Segments{"ABC"}, 0, 1},
        {"á and Á", Segments{w1250("á")}, Segments{w1250("Á")}, 0, 0},
        {"abc and abd", Segments{"abc"}, Segments{"abd"}, 0, 0},
        {"abc and abcd", Segments{"abc"}, Segments{"abcd"}, 0, 0},
        {"segments", FakeBlob::split(text, {1, 7, 3}), FakeBlob::split(text, {5, 2, 11}), 1, 1},
        {"last byte", FakeBlob::split(text, {1, 7, 3}), FakeBlob::split(other, {64}), 0, 0},
        {"accents", Segments{"dlh\xFD text, ktor\xFD sa \xE8\xEDta"}, Segments{upper}, 0, 0},
    };
    for (const Case& c : cases) {
        // Reading uses up a fake blob, so the case-insensitive comparison gets freshly made blobs
        // of the same content.
        FakeBlob a = makeBlob(c.a), b = makeBlob(c.b);
        EXPECT_EQ(BlobComp(a.record(), b.record()), c.equal) << c.what;
        FakeBlob ai = makeBlob(c.a), bi = makeBlob(c.b);
        EXPECT_EQ(BlobIComp(ai.record(), bi.record()), c.equalIgnoringCase) << c.what;
    }
}

// One side is cut into 65535-byte segments and the other alternates 1000 and 65535 bytes. The
// boundaries fall at different offsets, yet the 200000 bytes must still compare equal.
TEST(BlobCompare, ReadsLongSegmentsThroughA16BitRead)
{
    const std::string text(200000, 'z');
    FakeBlob a(FakeBlob::split(text, {65535})), b(FakeBlob::split(text, {1000, 65535}));
    EXPECT_EQ(BlobComp(a.record(), b.record()), 1);
    EXPECT_TRUE(readsWithinLimits(a));
    EXPECT_TRUE(readsWithinLimits(b));
}

// A break is a blank kept at the line's end, then CR LF, e.g. width 4 on "aaa bbb ccc" breaks
// after each word. Width 0 and a negative width give the same result here.
TEST(BlobWrap, WrapsAsDescribed)
{
    struct Case {
        const char* text;
        ISC_LONG width;
        const char* wrapped;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 4, "aaa \r\nbbb \r\nccc"},
        // A break needs two characters after it.
        {"aaa b", 3, "aaa b"},
        // No break inside quotes, whatever the width.
        {"'x y z' ab", 1, "'x y z' \r\nab"},
        {"\"x y z\" ab", 1, "\"x y z\" \r\nab"},
        // A word longer than the width stays whole.
        {"aaaaaaaa bb cc", 3, "aaaaaaaa \r\nbb \r\ncc"},
        {"abc-def ghi", 5, "abc-\r\ndef \r\nghi"},
        // A line break in the text is kept and not doubled.
        {"ab\r\ncd", 80, "ab\r\ncd"},
        {"ab cd\r\nef gh", 4, "ab \r\ncd\r\nef gh"},
        // Blanks skipped after a break still open the next line: the next line
        // starts right after the break position.
        {"aaa  bbb", 4, "aaa \r\n bbb"},
        {"a b c", 0, "a \r\nb c"},
        {"a b c", -7, "a \r\nb c"},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        FakeBlob a({c.text}), out;
        // The width goes in by pointer, as the server passes its integer arguments.
        BlobWrap(a.record(), &c.width, out.record());
        EXPECT_EQ(out.written(), c.wrapped) << '"' << c.text << "\" at " << c.width;
    }
}

// The text arrives in segments of 3, 1 and 4 bytes, so wrapping must work on the joined text. The
// output is the same as wrapText applied to the whole string at once.
TEST(BlobWrap, ReadsTheWholeTextAndSkipsAbsentBlobs)
{
    const std::string text = "one two three four five six seven eight nine ten";
    FakeBlob a(FakeBlob::split(text, {3, 1, 4})), out;
    const ISC_LONG width = 10;
    BlobWrap(a.record(), &width, out.record());
    EXPECT_EQ(out.written(), vermo::wrapText(text, 10));
    EXPECT_EQ(out.written(), "one two \r\nthree \r\nfour five \r\nsix seven \r\neight \r\nnine ten");

    // A NULL input blob and a null record pointer both leave the output without segments.
    FakeBlob none = FakeBlob::null(), nothing;
    BlobWrap(none.record(), &width, nothing.record());
    BlobWrap(nullptr, &width, nothing.record());
    EXPECT_TRUE(nothing.writtenSegments.empty());
}

}  // namespace

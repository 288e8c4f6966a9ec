// The server calls every entry point from many threads at once. Each thread
// here works through the same inputs from a different starting point and
// compares with the results of a single-threaded run.

#include "fake_blob.h"
#include "fake_ib_util.h"
#include "win1250.h"

#include "udf/vermo_udf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vermotest;

namespace {

// integer is Modulo's dividend, Num2Text's decimals, NumInWords's second argument and, taken
// modulo 12, BlobWrap's width.
struct Input {
    std::string text;
    double number;
    ISC_LONG integer;
};

// Every function's result for one input, as text.
std::vector<std::string> resultsFor(const Input& in)
{
    // Every result becomes text, so one vector comparison checks a whole run. Each blob call gets
    // blobs of its own, because reading uses a fake blob up.
    std::vector<std::string> r;
    const ISC_LONG seven = 7;
    r.push_back(textOf(ServerText(UpperKvo(in.text.c_str()))));
    r.push_back(textOf(ServerText(LowerKvo(in.text.c_str()))));
    r.push_back(textOf(ServerText(UpperKvo2(in.text.c_str()))));
    r.push_back(std::to_string(IsEmptyString(in.text.c_str())));
    r.push_back(std::to_string(Modulo(&in.integer, &seven)));
    r.push_back(textOf(ServerText(Version())));
    r.push_back(textOf(ServerText(Num2Text(&in.number, &in.integer))));
    r.push_back(textOf(ServerText(NumInWords(&in.number, &in.integer, "SVK"))));

    // Segments of 3 and 5 bytes make every blob function join its reads across segment boundaries.
    const auto segments = FakeBlob::split(in.text, {3, 5});
    {
        FakeBlob a(segments), b({"|", in.text}), out;
        BlobCat(a.record(), b.record(), out.record());
        r.push_back(out.written());
    }
    {
        FakeBlob a(segments), out;
        BlobCatStr(a.record(), in.text.c_str(), out.record());
        r.push_back(out.written());
    }
    {
        FakeBlob a(segments), out;
        BlobUpper(a.record(), out.record());
        r.push_back(out.written());
    }
    {
        // The case-insensitive comparison gets the UpperKvo form of the text as its second blob.
        FakeBlob a(segments), b({in.text}), ai(segments), bi({textOf(ServerText(UpperKvo(in.text.c_str())))});
        r.push_back(std::to_string(BlobComp(a.record(), b.record())));
        r.push_back(std::to_string(BlobIComp(ai.record(), bi.record())));
    }
    {
        FakeBlob out;
        StrBlob(in.text.c_str(), out.record());
        r.push_back(out.written());
    }
    {
        FakeBlob a(segments), out;
        // in.integer runs from -3 to 36, and % keeps the sign, so widths range from -3 to 11.
        const ISC_LONG width = in.integer % 12;
        BlobWrap(a.record(), &width, out.record());
        r.push_back(out.written());
    }
    return r;
}

// Expected results come from a single thread first. Then 8 threads each make 30 passes over all 40
// inputs, and compare every result with the single-threaded one.
TEST(Concurrency, EveryFunctionGivesTheSameResultsFromManyThreads)
{
    std::vector<Input> inputs;
    const char* texts[] = {"Žltý kôň úpel ďábelské ódy", "Łódź a Kraków", "   ", "šípka \"v úvodzovkách\" - pomlčka",
                           "dlhý text s medzerami na zalomenie riadkov"};
    // Odd i give negative amounts and i = 0 gives zero. Appending i makes all 40 texts differ.
    for (int i = 0; i < 40; ++i)
        inputs.push_back({w1250(texts[i % 5]) + std::to_string(i), 1234.5678 * i * (i % 2 ? -1 : 1) * 997, i - 3});

    std::vector<std::vector<std::string>> expected;
    for (const Input& in : inputs)
        expected.push_back(resultsFor(in));

    constexpr int kThreads = 8;
    constexpr int kRounds = 30;
    // Threads only increment this atomic counter; it is checked once, after every thread has
    // joined.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                for (std::size_t k = 0; k < inputs.size(); ++k) {
                    // Thread t starts at input 5t and wraps round, e.g. thread 3 runs 15 to 39,
                    // then 0 to 14.
                    const std::size_t i = (k + static_cast<std::size_t>(t) * 5) % inputs.size();
                    if (resultsFor(inputs[i]) != expected[i])
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace

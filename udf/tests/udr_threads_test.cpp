// The engine calls a UDR from the threads of all its attachments at once.
// Several attachments, each in a thread of its own, run the same select over
// every function of the module again and again and must always get the
// results of a single run. Under the sanitizers this is also the run of the
// whole UDR entry layer inside the engine.

#include "engine_session.h"
#include "win1250.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

using namespace vermotest;

namespace {

std::string readFile(const char* path)
{
    // Reads in binary mode, so the script's bytes reach the engine unchanged.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds an SQL string literal by doubling each single quote: it's becomes 'it''s'.
std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

class UdrThreads : public ::testing::Test {
protected:
    void SetUp() override
    {
        useEngineRoot(VOVEZADUVA_FIREBIRD_ROOT);
        // The directory name carries the process id, so concurrent runs of the suite use separate
        // databases.
        m_dir = std::filesystem::temp_directory_path() / ("vermo-udr-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_file = m_dir / "threads.fdb";
        EngineSession session(m_file);
        // The module's declaration script must run before the table is used, since the select
        // below calls every declared function.
        session.runScript(readFile(VERMO_UDR_SQL));
        session.execute("create table inputs (id integer, t varchar(200) character set win1250, "
                        "b blob sub_type text character set win1250, n double precision, i integer)");
        const char* texts[] = {"Žltý kôň úpel ďábelské ódy", "Łódź a Kraków", "   ",
                               "šípka \"v úvodzovkách\" - pomlčka", "dlhý text s medzerami na zalomenie riadkov"};
        // Row k takes sample k % 5 with k appended. Its number flips sign on odd k: k = 3 gives
        // -1234.5678 × 3 × 997. Its integer is k - 3, so the first rows pass negative decimals and
        // widths.
        for (int k = 0; k < 40; ++k) {
            const std::string t = w1250(texts[k % 5]) + std::to_string(k);
            session.execute("insert into inputs values (" + std::to_string(k) + ", " + quoted(t) + ", " + quoted(t)
                            + ", " + std::to_string(1234.5678 * k * (k % 2 ? -1 : 1) * 997) + ", "
                            + std::to_string(k - 3) + ")");
        }
    }

    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir;
    std::filesystem::path m_file;
};

// Ordering by id fixes the row order, so the result vectors of different runs can be compared with
// ==.
const char* const kEveryFunction =
    "select UpperKvo(t), LowerKvo(t), UpperKvo2(t), IsEmptyString(t), Modulo(i, 7), VERMO_UDF_VERSION(), "
    "Num2Text(n, i), NumInWords(n, i, 'SVK'), BlobCat(b, StrBlob('|' || t)), BlobCatStr(b, t), BlobUpper(b), "
    "BlobComp(b, StrBlob(t)), BlobIComp(b, StrBlob(UpperKvo(t))), StrBlob(t), BlobWrap(b, mod(i, 12)) "
    "from inputs order by id";

TEST_F(UdrThreads, EveryFunctionGivesTheSameResultsFromManyAttachmentsAtOnce)
{
    // A single-threaded baseline. The spot checks show it holds real results: column 2 is
    // UpperKvo2 of row 0, and column 11 is BlobComp of a blob with its own text, which is 1.
    const std::vector<Row> expected = EngineSession::attach(m_file).select(kEveryFunction);
    ASSERT_EQ(expected.size(), 40u);
    EXPECT_EQ(expected[0][2], std::optional<std::string>("ZLTY KON UPEL DABELSKE ODY0"));
    EXPECT_EQ(expected[0][11], std::optional<std::string>("1"));

    constexpr int kThreads = 4;
    constexpr int kRounds = 8;
    std::atomic<int> mismatches{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread opens its own attachment. The counters are atomic because all threads update
        // them through the reference capture.
        threads.emplace_back([&] {
            try {
                EngineSession session = EngineSession::attach(m_file);
                for (int round = 0; round < kRounds; ++round) {
                    if (session.select(kEveryFunction) != expected)
                        ++mismatches;
                }
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                ++failures;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    // The threads are joined above, so these loads see every increment.
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace

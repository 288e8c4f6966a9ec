// NumInWordSVK: the amounts of a document spelled in one run-together word.

#include "win1250.h"

#include "udf/num_in_words_svk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

using namespace vermotest;

namespace {

struct Case {
    std::int64_t n;
    const char* words;
};

const Case kCases[] = {
    {0, ""},
    {1, "jeden"},
    {21, "dvadsaťjeden"},
    {101, "jednostojeden"},
    {115, "jednostopätnásť"},
    {200, "dvesto"},
    {999, "deväťstodeväťdesiatdeväť"},
    {1'000, "jedentisíc"},
    {1'100, "jedentisícsto"},
    {2'500, "dvetisícpäťsto"},
    {4'000, "štyritisíc"},
    {5'000, "päťtisíc"},
    {12'000, "dvanásťtisíc"},
    {21'000, "dvadsaťjedentisíc"},
    {40'000, "štyridsaťtisíc"},
    {100'000, "jednostotisíc"},
    {101'000, "jednostojedentisíc"},
    {1'000'000, "jedenmilión"},
    {1'100'000, "jedenmiliónstotisíc"},
    {2'000'000, "dvamilióny"},
    {3'000'000, "trimilióny"},
    {4'000'000, "štyrimilióny"},
    {5'000'000, "päťmiliónov"},
    {15'000'000, "pätnásťmiliónov"},
    {20'000'000, "dvadsaťmiliónov"},
    {21'000'000, "dvadsaťjedenmiliónov"},
    {100'000'000, "jednostomiliónov"},
    {103'000'000, "jednostotrimiliónov"},
    {123'456'789, "jednostodvadsaťtrimiliónovštyristopäťdesiatšesťtisícsedemstoosemdesiatdeväť"},
    {1'000'000'000, "jednamiliarda"},
    {1'001'000'000, "jednamiliardajedenmilión"},
    {1'100'000'000, "jednamiliardastomiliónov"},
    {2'000'000'000, "dvemiliardy"},
    {3'000'000'000, "trimiliardy"},
    {4'000'000'001, "štyrimiliardyjeden"},
    {5'000'000'000, "päťmiliárd"},
    {15'000'000'000, "pätnásťmiliárd"},
    {19'999'999'999, "deväťnásťmiliárddeväťstodeväťdesiatdeväťmiliónovdeväťstodeväťdesiatdeväťtisíc"
                     "deväťstodeväťdesiatdeväť"},
    {20'000'000'000, "!!!!! veľké číslo !!!!!"},
    {std::numeric_limits<std::int64_t>::max(), "!!!!! veľké číslo !!!!!"},
    // Negative amounts: not the program's contract, the SQL function's choice.
    {-5, "mínuspäť"},
    {-100, "mínusjednosto"},
    {-2'500, "mínusdvetisícpäťsto"},
    {-20'000'000'000, "!!!!! veľké číslo !!!!!"},
    {std::numeric_limits<std::int64_t>::min(), "!!!!! veľké číslo !!!!!"},
};

TEST(NumInWordSVK, SpellsEveryCase)
{
    for (const Case& c : kCases)
        EXPECT_EQ(vermo::NumInWordSVK(c.n), w1250(c.words)) << c.n;
}

// Each group of three digits is spelled on its own (only "jedno" depends on
// what came before), so the longest text is at most the sum of the longest of
// each group: that must fit NumInWords' declared CSTRING(255).
TEST(NumInWordSVK, LongestTextFitsTheDeclaredResult)
{
    std::size_t longest = 0;
    for (std::int64_t m = 1; m < 20; ++m)
        longest = std::max(longest, vermo::NumInWordSVK(m * 1'000'000'000).size());
    for (const std::int64_t unit : {1'000'000, 1'000, 1}) {
        std::size_t group = 0;
        for (std::int64_t g = 1; g < 1000; ++g)
            group = std::max(group, vermo::NumInWordSVK(g * unit).size());
        longest += group;
    }
    EXPECT_LT(longest, 255u);
}

}  // namespace

#include "num_in_words_svk.h"

#include <string_view>
#include <utility>

namespace vermo {
namespace {

// Windows-1250 bytes: á E1, ä E4, é E9, í ED, ľ BE, ó F3, č E8, š 9A, ť 9D.
// Literals are split where a hex escape would swallow the next letter.
constexpr std::string_view kUnits[20] = {
    "",
    "jeden",                          // 1
    "dva",                            // 2
    "tri",                            // 3
    "\x9Atyri",                       // štyri
    "p\xE4\x9D",                      // päť
    "\x9A" "es\x9D",                  // šesť
    "sedem",                          // 7
    "osem",                           // 8
    "dev\xE4\x9D",                    // deväť
    "desa\x9D",                       // desať
    "jeden\xE1s\x9D",                 // jedenásť
    "dvan\xE1s\x9D",                  // dvanásť
    "trin\xE1s\x9D",                  // trinásť
    "\x9Atrn\xE1s\x9D",               // štrnásť
    "p\xE4tn\xE1s\x9D",               // pätnásť
    "\x9A" "es\x9Dn\xE1s\x9D",        // šesťnásť
    "sedemn\xE1s\x9D",                // sedemnásť
    "osemn\xE1s\x9D",                 // osemnásť
    "dev\xE4\x9Dn\xE1s\x9D",          // deväťnásť
};

constexpr std::string_view kTens[10] = {
    "",
    "",
    "dvadsa\x9D",                     // dvadsať
    "tridsa\x9D",                     // tridsať
    "\x9Atyridsa\x9D",                // štyridsať
    "p\xE4\x9D" "desiat",             // päťdesiat
    "\x9A" "es\x9D" "desiat",         // šesťdesiat
    "sedemdesiat",                    // 70
    "osemdesiat",                     // 80
    "dev\xE4\x9D" "desiat",           // deväťdesiat
};

constexpr std::string_view kTooLarge = "!!!!! ve\xBEk\xE9 \xE8\xEDslo !!!!!";  // !!!!! veľké číslo !!!!!
constexpr std::string_view kMinus = "m\xEDnus";                               // mínus

// The words of one group of three digits above the hundreds: millions or thousands.
struct GroupWords {
    std::string_view one, two, three, four;  // 1 to 4 standing alone
    std::string_view many;                   // after any other count
};

constexpr GroupWords kMillions = {
    "jedenmili\xF3n", "dvamili\xF3ny", "trimili\xF3ny", "\x9Atyrimili\xF3ny", "mili\xF3nov",
};
constexpr GroupWords kThousands = {
    "jedentis\xED" "c", "dvetis\xED" "c", "tritis\xED" "c", "\x9Atyritis\xED" "c", "tis\xED" "c",
};

class Speller {
public:
    std::string text;

    void milliards(std::int64_t& n)
    {
        const std::int64_t m = n / 1'000'000'000;
        if (m == 0)
            return;
        n %= 1'000'000'000;
        m_started = true;
        if (m == 1) {
            text += "jednamiliarda";
        } else if (m <= 4) {
            // Two to four take the plural "miliardy", as in "dve miliardy".
            static constexpr std::string_view counts[] = {"dve", "tri", "\x9Atyri"};
            text += counts[m - 2];
            text += "miliardy";
        } else {
            text += kUnits[m];
            text += "mili\xE1rd";  // miliárd
        }
    }

    void group(std::int64_t& n, std::int64_t unit, const GroupWords& words)
    {
        const std::int64_t h = n / (100 * unit);
        if (h > 0) {
            n %= 100 * unit;
            hundreds(h);  // before started is set: 100 000 is jednostotisíc
            m_started = true;
        }
        // A tens digit of 1 is left in n, so that the count below reads 10 to 19.
        const std::int64_t t = n / (10 * unit);
        if (t >= 2) {
            n %= 10 * unit;
            text += kTens[t];
            m_started = true;
        }
        const std::int64_t u = n / unit;
        if (u > 0) {
            n %= unit;
            m_started = true;
            if (h > 0 || t > 0) {
                text += kUnits[u];
                text += words.many;
            } else if (u <= 4) {
                const std::string_view alone[] = {words.one, words.two, words.three, words.four};
                text += alone[u - 1];
            } else {
                text += kUnits[u];
                text += words.many;
            }
        } else if (h > 0 || t > 0) {
            text += words.many;
        }
    }

    void lastGroup(std::int64_t n)
    {
        if (n >= 100) {
            hundreds(n / 100);
            n %= 100;
        }
        if (n / 10 >= 2) {
            text += kTens[n / 10];
            n %= 10;
        }
        if (n > 0)
            text += kUnits[n];
    }

private:
    // "jedno" only opens the text: 100 is jednosto, 1 100 jedentisícsto.
    void hundreds(std::int64_t d)
    {
        if (d == 1)
            text += m_started ? "" : "jedno";
        else if (d == 2)
            text += "dve";
        else
            text += kUnits[d];
        text += "sto";
    }

    bool m_started = false;
};

}  // namespace

std::string NumInWordSVK(std::int64_t n)
{
    if (n >= kNumInWordsLimit || n <= -kNumInWordsLimit)
        return std::string(kTooLarge);
    Speller s;
    if (n < 0) {
        s.text += kMinus;
        n = -n;
    }
    s.milliards(n);
    s.group(n, 1'000'000, kMillions);
    s.group(n, 1'000, kThousands);
    s.lastGroup(n);
    return std::move(s.text);
}

}  // namespace vermo

#pragma once

// Slovak amounts in words, written as one run-together word the way an amount
// is spelled out on a document ("dvetisícpäťsto" for 2 500). Shared by the
// program (Cislo_Slovom) and the server library (NumInWords), so both spell
// every amount alike. No Qt and no Firebird here.

#include <cstdint>
#include <string>

namespace vermo {

// Amounts from here on are not spelled.
inline constexpr std::int64_t kNumInWordsLimit = 20'000'000'000;

// The words for n as Windows-1250 bytes (the server hands them on as they are;
// the program decodes them). 0 gives an empty text; n >= kNumInWordsLimit and
// n <= -kNumInWordsLimit give "!!!!! veľké číslo !!!!!". A negative amount is
// spelled as "mínus" followed by the words of its absolute value.
std::string NumInWordSVK(std::int64_t n);

}  // namespace vermo

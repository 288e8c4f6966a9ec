// Num2Text and NumInWords. Their texts are built in std::string, so every
// entry point catches whatever could escape (only allocation failure can) and
// answers NULL: nothing may unwind into the server.

#include "num_in_words_svk.h"
#include "number_format.h"
#include "server_buffer.h"
#include "vermo_udf.h"

#include <cmath>

extern "C" {

char* Num2Text(const double* value, const ISC_LONG* decimals)
{
    if (value == nullptr)
        return nullptr;
    try {
        const auto text = vermo::formatNumber(*value, decimals != nullptr ? *decimals : 0,
                                              vermo::environmentThousandsSeparator());
        return text ? vermo::toServer(*text) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

char* NumInWords(const double* value, const ISC_LONG* /*ignored*/, const char* language)
{
    if (language == nullptr || std::strcmp(language, "SVK") != 0)
        return vermo::toServer("unknown language");
    if (value == nullptr)
        return nullptr;
    try {
        // Cut toward zero; whatever does not fit the spelled range (NaN too)
        // is "too large" before it could overflow the conversion to 64 bits.
        const double whole = std::trunc(*value);
        const auto limit = static_cast<double>(vermo::kNumInWordsLimit);
        const std::int64_t n = std::fabs(whole) < limit ? static_cast<std::int64_t>(whole) : vermo::kNumInWordsLimit;
        return vermo::toServer(vermo::NumInWordSVK(n));
    } catch (...) {
        return nullptr;
    }
}

}  // extern "C"

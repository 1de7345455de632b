#pragma once
#include <cstdint>
#include <string>

namespace Velmora::Utils {

// The short coin text shown for every coin, bet and token value ("$12.35k", "-$5,000").
class CoinHelper {
public:
    CoinHelper() = delete;

    // The unit is chosen on the value before rounding, so 99,999 reads "$100k", never
    // "$0.1M". Scaled values keep one decimal from a hundred units up and two below;
    // values under 10,000 (negatives included) are whole numbers with comma grouping.
    // Separators are always the English ones, whatever the process locale.
    static std::string ToCoinString(int64_t value);
};

}  // namespace Velmora::Utils

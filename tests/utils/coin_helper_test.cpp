/*
 * Checks the text that ToCoinString makes of a coin amount, mostly through tables of amount and
 * expected string that ExpectTexts walks. The cases cover plain amounts, shortened ones with a
 * unit, rounding at the edges, the limits of the type and the process locale.
 */
#include "utils/coin_helper.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>

namespace Velmora::Utils {
namespace {

struct CoinCase {
    int64_t coins;
    const char* text;
};

// Prints the amount on a mismatch, because the failing line is the same for the whole table.
void ExpectTexts(std::initializer_list<CoinCase> cases) {
    for (const auto& c : cases) EXPECT_EQ(CoinHelper::ToCoinString(c.coins), c.text) << c.coins;
}

TEST(CoinText, SmallAmountsAreWholeNumbersWithCommaGrouping) {
    ExpectTexts({{0, "$0"}, {7, "$7"}, {999, "$999"}, {1'000, "$1,000"}, {9'999, "$9,999"},
                 {-1, "-$1"}, {-5'000, "-$5,000"}, {-10'000, "-$10,000"}, {-999'999, "-$999,999"},
                 {-1'234'567'890, "-$1,234,567,890"}});
}

// Amounts from 10,000 are shortened, with two decimals at most, or one from 100 of a unit up:
// 12,345 gives 12.35k but 123,456 gives 123.5k. Trailing zeros are dropped.
TEST(CoinText, EachRangeHasItsUnitAndDecimals) {
    ExpectTexts({{10'000, "$10k"}, {12'345, "$12.35k"}, {12'500, "$12.5k"}, {99'994, "$99.99k"},
                 {100'000, "$100k"}, {123'456, "$123.5k"}, {1'000'000, "$1M"}, {1'500'000, "$1.5M"},
                 {1'234'567, "$1.23M"}, {100'000'000, "$100M"}, {123'456'789, "$123.5M"},
                 {250'000'000, "$250M"}, {1'000'000'000, "$1B"}, {1'234'567'890, "$1.23B"},
                 {2'000'000'000, "$2B"}, {100'000'000'000, "$100B"}, {123'456'789'012, "$123.5B"}});
}

// 999,999 is in the k range, and 999.999 rounded to one decimal is 1000, hence "$1000k" and not
// "$1M".
TEST(CoinText, PicksTheRangeBeforeRounding) {
    ExpectTexts({{99'999, "$100k"}, {999'999, "$1000k"}, {9'999'999, "$10M"}, {99'999'999, "$100M"},
                 {999'999'999, "$1000M"}, {99'999'999'999, "$100B"}, {999'999'999'999, "$1000B"}});
}

TEST(CoinText, RoundsTheFifteenDigitFormHalvesAwayFromZero) {
    // Each quotient sits just below the half in binary (12.345 is 12.34499999...), so
    // rounding the exact value would go down.
    ExpectTexts({{12'345, "$12.35k"}, {99'995, "$100k"}, {100'050, "$100.1k"}, {1'005'000, "$1.01M"},
                 {10'005, "$10.01k"}, {10'004, "$10k"}, {100'049, "$100k"}});
}

// The smallest value has no positive counterpart in int64_t, so its sign can't be removed by plain
// negation.
TEST(CoinText, ExtremeAmountsNeedNoOverflow) {
    ExpectTexts({{std::numeric_limits<int64_t>::max(), "$9223372036.9B"},
                 {std::numeric_limits<int64_t>::min(), "-$9,223,372,036,854,775,808"}});
}

TEST(CoinText, IgnoresTheProcessNumberLocale) {
    // A decimal-comma locale must not turn "$12.35k" into "$12,35k". When none is installed
    // the check still runs under the current locale.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    const std::string shortText = CoinHelper::ToCoinString(12'345);
    const std::string grouped = CoinHelper::ToCoinString(9'999);
    // The locale belongs to the whole process, so it is put back before the checks. Its name was
    // copied into a string because later setlocale calls may overwrite the returned buffer.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(shortText, "$12.35k");
    EXPECT_EQ(grouped, "$9,999");
}

}  // namespace
}  // namespace Velmora::Utils

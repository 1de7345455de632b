#include "utils/coin_helper.h"

#include "platform/math/float_text.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace Velmora::Utils {
namespace {

constexpr int SignificantDigits = 15;

// Formats a non-negative quotient with at most maxDecimals decimals, trailing zeros dropped.
// The quotient is rounded from its 15-significant-digit decimal form, not its exact binary
// value: 12.345 is stored as 12.3449999..., and players expect "$12.35k".
std::string FormatFixed(double quotient, int maxDecimals) {
    const std::string scientific = Platform::ScientificText(quotient, SignificantDigits - 1);
    const std::string_view text(scientific);

    // "d.dddddddddddddde+XX" -> the 15 digits and the count of digits before the point.
    std::string digits;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i)
        if (text[i] != '.') digits.push_back(text[i]);
    const int exponent = std::atoi(std::string(text.substr(i + 1)).c_str());
    int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    }

    const std::size_t keep = static_cast<std::size_t>(integerDigits + maxDecimals);
    if (digits.size() > keep) {
        const bool roundUp = digits[keep] >= '5';  // halves away from zero
        digits.resize(keep);
        if (roundUp) {
            std::size_t pos = keep;
            while (pos > 0 && digits[pos - 1] == '9') digits[--pos] = '0';
            if (pos == 0) {
                digits.insert(digits.begin(), '1');
                ++integerDigits;
            } else {
                ++digits[pos - 1];
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }

    std::string whole = digits.substr(0, static_cast<std::size_t>(integerDigits));
    std::string fraction = digits.substr(static_cast<std::size_t>(integerDigits));
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    const std::size_t lastNonZero = fraction.find_last_not_of('0');
    fraction = lastNonZero == std::string::npos ? "" : fraction.substr(0, lastNonZero + 1);

    std::string out = whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string Grouped(uint64_t magnitude) {
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Only amounts of 10,000 and more are scaled, so the quotient is never negative.
std::string Scaled(int64_t value, double divisor, int maxDecimals, const char* unit) {
    return "$" + FormatFixed(static_cast<double>(value) / divisor, maxDecimals) + unit;
}

}  // namespace

std::string CoinHelper::ToCoinString(int64_t value) {
    if (value >= 100'000'000'000) return Scaled(value, 1e9, 1, "B");
    if (value >= 1'000'000'000) return Scaled(value, 1e9, 2, "B");
    if (value >= 100'000'000) return Scaled(value, 1e6, 1, "M");
    if (value >= 1'000'000) return Scaled(value, 1e6, 2, "M");
    if (value >= 100'000) return Scaled(value, 1e3, 1, "k");
    if (value >= 10'000) return Scaled(value, 1e3, 2, "k");

    // Magnitude in unsigned arithmetic so the most negative amount has no overflow.
    const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return (value < 0 ? "-$" : "$") + Grouped(magnitude);
}

}  // namespace Velmora::Utils

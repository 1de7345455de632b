#pragma once
// Whole-number sums and products that stop at the type's limits instead of wrapping. Coin
// balances, payouts and upgrade levels can be hand-edited or remotely set near the limits;
// a player must then see the largest value, never a wrapped negative one.
#include <concepts>
#include <cstdint>
#include <limits>

namespace Velmora::Utils {

class SaturatingMath {
public:
    SaturatingMath() = delete;

    template <std::signed_integral T>
    static constexpr T Add(T a, T b) {
        T sum{};
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }

    template <std::signed_integral T>
    static constexpr T Multiply(T a, T b) {
        T product{};
        if (!__builtin_mul_overflow(a, b, &product)) return product;
        return (a < 0) == (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }

    // `value` in To's range: the nearest limit when it does not fit (analytics and the coin
    // effect count in 32 bits).
    template <std::signed_integral To, std::signed_integral From>
        requires(sizeof(To) <= sizeof(From))
    static constexpr To Narrow(From value) {
        if (value > static_cast<From>(std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
        if (value < static_cast<From>(std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
        return static_cast<To>(value);
    }
};

}  // namespace Velmora::Utils

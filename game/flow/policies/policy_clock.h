#pragma once
// The clock the pacing policies read: whole seconds since 1970 on the device's local
// clock, the same reading the profile's time stamps are taken on. Injected, so tests can
// move time by hand.
#include <cstdint>
#include <functional>

namespace Velmora::Game {

class PolicyClock {
public:
    using Now = std::function<int64_t()>;

    PolicyClock() = delete;

    // TimeHelper::TotalSeconds(TimeHelper::Now()).
    static int64_t LocalNow();

    // True exactly when since + interval < now. A stamp near the ends of the range (a
    // damaged profile) must not wrap around and turn "never" into "long ago".
    static bool HasPassed(int64_t since, int64_t interval, int64_t now);
};

}  // namespace Velmora::Game

#include "game/flow/policies/policy_clock.h"

#include "utils/time_helper.h"

namespace Velmora::Game {

int64_t PolicyClock::LocalNow() { return Utils::TimeHelper::TotalSeconds(Utils::TimeHelper::Now()); }

bool PolicyClock::HasPassed(int64_t since, int64_t interval, int64_t now) {
    int64_t due = 0;
    // Past the top, the moment never comes; past the bottom, it came before any clock reading.
    if (__builtin_add_overflow(since, interval, &due)) return interval < 0;
    return due < now;
}

}  // namespace Velmora::Game

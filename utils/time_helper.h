#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

#include "utils/local_date_time.h"

namespace Velmora::Utils {

// Time stamps of the profile: whole seconds of the local clock since 1970-01-01 00:00.
class TimeHelper {
public:
    TimeHelper() = delete;

    // Seconds from 1970-01-01 00:00:00 to `dateTime` on the clock readings (no zone
    // conversion), truncated toward zero: 00:00:00.9 gives 0 and 1969-12-31 23:59:59.5
    // gives 0 as well, while 23:59:59.0 gives -1.
    // Throws std::out_of_range naming the field when a reading is not a real date-time.
    static int64_t TotalSeconds(const LocalDateTime& dateTime);

    // The device's current local date-time: the one place the game reads the wall clock,
    // so callers write TotalSeconds(Now()) and tests pass readings of their own.
    static LocalDateTime Now();

    // What Now() reads instead of the device clock, for the whole process: the headless
    // runner plays on simulated time, so pacing by elapsed seconds (ads, review prompts)
    // follows the game's clock, not how fast the machine runs it. Empty: the device clock.
    using ClockSource = std::function<std::chrono::system_clock::time_point()>;
    static void SetClockSource(ClockSource source);
};

}  // namespace Velmora::Utils

#pragma once

namespace Velmora::Utils {

// A reading of the device's wall clock in its own time zone, as the player sees it. Pacing
// times (last ad, last review prompt) are counted on these readings, so no zone is stored.
struct LocalDateTime {
    int year = 1970;
    int month = 1;        // 1..12
    int day = 1;          // 1..days in the month
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    int second = 0;       // 0..59
    int millisecond = 0;  // 0..999
};

}  // namespace Velmora::Utils

/*
 * Converts between clock readings and a count of seconds, without applying a zone in the
 * conversion. Now() takes a time point from the installed source or the system clock and splits it
 * into local fields; TotalSeconds() checks such fields and counts from 1970. The clock source is
 * the only state, shared by the whole process.
 */
#include "utils/time_helper.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>
#include <utility>

namespace Velmora::Utils {
namespace {

void CheckField(const char* name, int value, int lowest, int highest) {
    if (value < lowest || value > highest)
        throw std::out_of_range("LocalDateTime: " + std::string(name) + " " + std::to_string(value) +
                                " is outside " + std::to_string(lowest) + ".." + std::to_string(highest));
}

}  // namespace

int64_t TimeHelper::TotalSeconds(const LocalDateTime& dateTime) {
    using namespace std::chrono;
    CheckField("year", dateTime.year, 1, 9999);
    CheckField("month", dateTime.month, 1, 12);
    // The month has to be checked before this, because the last valid day is worked out from it:
    // 29 for February 2024, 28 for February 2023.
    const year_month_day date{year{dateTime.year}, month{static_cast<unsigned>(dateTime.month)},
                              std::chrono::day{1}};
    const unsigned lastDay = static_cast<unsigned>(year_month_day_last{date.year(), month_day_last{date.month()}}.day());
    CheckField("day", dateTime.day, 1, static_cast<int>(lastDay));
    CheckField("hour", dateTime.hour, 0, 23);
    CheckField("minute", dateTime.minute, 0, 59);
    CheckField("second", dateTime.second, 0, 59);
    CheckField("millisecond", dateTime.millisecond, 0, 999);

    // `date` is the first of the month, so the day adds one less than its number. For 1969-12-31
    // 23:59:59.5 days is -1, wholeSeconds is -86400 + 86399 = -1, milliseconds is -500, and the
    // result is 0.
    const int64_t days = sys_days{date}.time_since_epoch().count() + (dateTime.day - 1);
    const int64_t wholeSeconds = days * 86'400 + dateTime.hour * 3'600 + dateTime.minute * 60 + dateTime.second;
    // Whole milliseconds are exact in integers; integer division truncates toward zero just
    // as truncating the difference in seconds would.
    const int64_t milliseconds = wholeSeconds * 1'000 + dateTime.millisecond;
    return milliseconds / 1'000;
}

namespace {
TimeHelper::ClockSource& Source() {
    static TimeHelper::ClockSource source;
    return source;
}
}  // namespace

void TimeHelper::SetClockSource(ClockSource source) { Source() = std::move(source); }

LocalDateTime TimeHelper::Now() {
    using namespace std::chrono;
    // The first call fetches the stored function to test whether it is empty; the second fetches
    // and runs it.
    const auto now = Source() ? Source()() : system_clock::now();
    // Floor, not truncation, keeps the remainder at 0 to 999 ms even before 1970: -0.5 s becomes
    // -1 s plus 500 ms.
    const auto seconds = floor<std::chrono::seconds>(now);
    const std::time_t clock = system_clock::to_time_t(seconds);
    std::tm local{};
    if (localtime_r(&clock, &local) == nullptr)
        throw std::runtime_error("TimeHelper::Now: the device clock cannot be read as local time");
    // tm counts years from 1900 and months from 0.
    return LocalDateTime{local.tm_year + 1900,
                         local.tm_mon + 1,
                         local.tm_mday,
                         local.tm_hour,
                         local.tm_min,
                         // A leap second reads as :60; the game's readings stop at :59.
                         local.tm_sec > 59 ? 59 : local.tm_sec,
                         static_cast<int>(duration_cast<milliseconds>(now - seconds).count())};
}

}  // namespace Velmora::Utils

/*
 * Covers the conversion of a local date and time to whole seconds since 1970, and the clock that
 * Now() reads. The conversion applies no time zone: it counts the fields as they stand, cuts
 * fractions toward zero and throws out_of_range for a reading that doesn't exist. Now() follows an
 * installed clock source until that is cleared. The source outlasts the call that sets it, so a
 * test that installs one has to remove it.
 */
#include "utils/time_helper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

namespace Velmora::Utils {
namespace {

TEST(TotalSeconds, CountsClockSecondsOnBothSidesOf1970) {
    // Each day counts 86,400 seconds, before 1970 as well: year 1 begins 719,162 days earlier, and
    // 719,162 * 86,400 = 62,135,596,800.
    const struct { LocalDateTime at; int64_t seconds; } cases[] = {
        {{1970, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 1, 0}, 1},
        {{1970, 1, 2, 0, 0, 0, 0}, 86'400},
        {{2000, 1, 1, 0, 0, 0, 0}, 946'684'800},
        {{2024, 2, 29, 12, 34, 56, 0}, 1'709'210'096},
        {{2038, 1, 19, 3, 14, 8, 0}, 2'147'483'648},  // past 32-bit seconds
        {{9999, 12, 31, 23, 59, 59, 0}, 253'402'300'799},
        {{1969, 12, 31, 0, 0, 0, 0}, -86'400},
        {{1969, 7, 20, 20, 17, 40, 0}, -14'182'940},
        {{1900, 3, 1, 0, 0, 0, 0}, -2'203'891'200},
        {{1, 1, 1, 0, 0, 0, 0}, -62'135'596'800},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeHelper::TotalSeconds(c.at), c.seconds) << c.at.year << '-' << c.at.month << '-' << c.at.day;
}

TEST(TotalSeconds, TruncatesPartSecondsTowardZero) {
    // Before 1970 the milliseconds still run forward: 23:59:59.001 is -1 + 0.001 = -0.999 s, which
    // truncates to 0, where rounding down would give -1.
    const struct { LocalDateTime at; int64_t seconds; } cases[] = {
        {{1970, 1, 1, 0, 0, 0, 900}, 0},
        {{1970, 1, 1, 0, 0, 1, 999}, 1},
        {{1969, 12, 31, 23, 59, 59, 500}, 0},   // -0.5 s
        {{1969, 12, 31, 23, 59, 59, 1}, 0},     // -0.999 s
        {{1969, 12, 31, 23, 59, 59, 0}, -1},
        {{1969, 12, 31, 23, 59, 58, 1}, -1},    // -1.999 s
        {{1969, 12, 31, 23, 59, 58, 0}, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeHelper::TotalSeconds(c.at), c.seconds)
            << c.at.year << '-' << c.at.month << '-' << c.at.day << ' ' << c.at.hour << ':' << c.at.minute << ':'
            << c.at.second << '.' << c.at.millisecond;
}

TEST(TotalSeconds, RejectsReadingsThatAreNoDateTimeNamingTheField) {
    // 1900 is divisible by 100 but not by 400, so it has no 29 February.
    const struct { LocalDateTime at; const char* field; } cases[] = {
        {{0, 1, 1, 0, 0, 0, 0}, "year"},          {{2023, 13, 1, 0, 0, 0, 0}, "month"},
        {{2023, 0, 1, 0, 0, 0, 0}, "month"},      {{2023, 2, 29, 0, 0, 0, 0}, "day"},
        {{1900, 2, 29, 0, 0, 0, 0}, "day"},       {{2023, 4, 31, 0, 0, 0, 0}, "day"},
        {{2023, 1, 0, 0, 0, 0, 0}, "day"},        {{2023, 1, 1, 24, 0, 0, 0}, "hour"},
        {{2023, 1, 1, 0, 60, 0, 0}, "minute"},    {{2023, 1, 1, 0, 0, -1, 0}, "second"},
        {{2023, 1, 1, 0, 0, 0, 1'000}, "millisecond"},
    };
    for (const auto& c : cases) {
        try {
            TimeHelper::TotalSeconds(c.at);
            ADD_FAILURE() << "accepted a bad " << c.field;
        } catch (const std::out_of_range& e) {
            // The space after the field name makes the match end at a whole word in the message.
            EXPECT_NE(std::string(e.what()).find(std::string(c.field) + " "), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(TimeHelper::TotalSeconds({2024, 2, 29, 0, 0, 0, 0}), 1'709'164'800) << "leap day is a real date";
}

TEST(TotalSeconds, NowReadsTheLocalClock) {
    // Two readings bracket the stamp, so the check holds however long the calls take. The extra
    // second on both sides allows for rounding.
    const std::time_t before = std::time(nullptr);
    const int64_t stamp = TimeHelper::TotalSeconds(TimeHelper::Now());
    const std::time_t after = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&after, &local), nullptr);
    // The stamp counts local fields as if they were UTC, so it runs ahead of time_t by this
    // offset: 3,600 in a zone one hour east.
    const int64_t offset = local.tm_gmtoff;  // local clock minus UTC
    EXPECT_GE(stamp, static_cast<int64_t>(before) + offset - 1);
    EXPECT_LE(stamp, static_cast<int64_t>(after) + offset + 1);
}

TEST(TotalSeconds, NowFollowsAClockSourceUntilItIsCleared) {
    // The headless runner's clock: a fixed start moved on by hand, as simulated time moves.
    std::tm start{};
    // tm_year counts from 1900 and tm_mon from 0, so 5 is June. With tm_isdst at -1, mktime works
    // out daylight saving itself, which keeps the local hour at 12.
    start.tm_year = 2090 - 1900, start.tm_mon = 5, start.tm_mday = 1, start.tm_hour = 12, start.tm_isdst = -1;
    const auto origin = std::chrono::system_clock::from_time_t(std::mktime(&start));
    double played = 0;
    // Captures by reference, so changing played moves the clock without installing it again. It
    // also means the source must not be called once these locals are gone.
    TimeHelper::SetClockSource([&] {
        return origin + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(played));
    });
    const int64_t first = TimeHelper::TotalSeconds(TimeHelper::Now());
    EXPECT_EQ(first, TimeHelper::TotalSeconds({2090, 6, 1, 12, 0, 0, 0}));
    // 90.25 s shows up as 90 whole seconds and 250 milliseconds.
    played = 90.25;
    const LocalDateTime later = TimeHelper::Now();
    EXPECT_EQ(TimeHelper::TotalSeconds(later) - first, 90);
    EXPECT_EQ(later.millisecond, 250);

    TimeHelper::SetClockSource(nullptr);
    const int64_t device = TimeHelper::TotalSeconds(TimeHelper::Now());
    EXPECT_NE(device, first + 90) << "cleared, Now() reads the device clock again";
    EXPECT_LT(device, first) << "the device clock is not in 2090";
}

}  // namespace
}  // namespace Velmora::Utils

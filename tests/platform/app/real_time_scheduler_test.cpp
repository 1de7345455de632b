/*
 * Feeds time steps by hand and records which callbacks ran, once through an Application whose
 * clock is stopped and once on the scheduler directly.
 */
#include "platform/app/real_time_scheduler.h"

#include <gtest/gtest.h>

using namespace Velmora::Platform;

TEST(RealTimeScheduler, RunsActionsWhenTheirRealTimeIsDueWhateverTheTimeScale) {
    Application app;
    RealTimeScheduler scheduler(app);
    std::vector<std::string> ran;
    scheduler.Schedule(0.5, [&] { ran.push_back("b"); });
    scheduler.Schedule(0.25, [&] { ran.push_back("a"); });
    const auto cancelled = scheduler.Schedule(0.3, [&] { ran.push_back("never"); });
    EXPECT_TRUE(scheduler.Cancel(cancelled));
    app.GetClock().SetTimeScale(0.0f);
    app.Advance(0.4);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    app.Advance(0.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(scheduler.Pending(), 0u);
}

TEST(RealTimeScheduler, AnActionMayScheduleAnother) {
    RealTimeScheduler scheduler;
    int chained = 0;
    scheduler.Schedule(1, [&] { scheduler.Schedule(0, [&] { ++chained; }); });
    // The outer action adds one with no delay while it runs, and that one has to fire within this
    // same call.
    scheduler.Advance(1.0);
    EXPECT_EQ(chained, 1);
}

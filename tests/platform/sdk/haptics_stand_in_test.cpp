#include "platform/sdk/haptics_stand_in.h"

#include <gtest/gtest.h>

namespace Velmora::Platform {
namespace {

// A long play asks for haptics many thousands of times: only the latest are kept, in
// order, while every one is still announced and counted.
TEST(HapticsStandIn, KeepsOnlyTheLatestRequestsInOrderButAnnouncesAndCountsEvery) {
    HapticsStandIn haptics;
    int announced = 0;
    haptics.Requested.Add([&](const HapticRequest&) { ++announced; });
    const size_t total = HapticsStandIn::RequestCapacity * 3 + 7;
    for (size_t i = 0; i < total; ++i) {
        // The last request of all is the only Impact; the one before the kept ones a Notification.
        if (i + 1 == total) haptics.Impact(HapticImpact::Heavy);
        else if (i + HapticsStandIn::RequestCapacity == total) haptics.Notification(HapticNotification::Error);
        else haptics.Selection();
    }
    ASSERT_EQ(haptics.Requests().size(), HapticsStandIn::RequestCapacity);
    EXPECT_EQ(haptics.RequestCount(), total);
    EXPECT_EQ(announced, static_cast<int>(total));
    EXPECT_EQ(haptics.Requests().front().RequestKind, HapticRequest::Kind::Notification);
    EXPECT_EQ(haptics.Requests().back().RequestKind, HapticRequest::Kind::Impact);
    for (size_t i = 1; i + 1 < haptics.Requests().size(); ++i)
        EXPECT_EQ(haptics.Requests()[i].RequestKind, HapticRequest::Kind::Selection) << i;

    haptics.ClearRequests();
    EXPECT_TRUE(haptics.Requests().empty());
    EXPECT_EQ(haptics.RequestCount(), 0u);
}

TEST(HapticsStandIn, UnsupportedKeepsAndAnnouncesNothing) {
    HapticsStandIn haptics(false);
    int announced = 0;
    haptics.Requested.Add([&](const HapticRequest&) { ++announced; });
    haptics.Selection();
    haptics.Impact(HapticImpact::Light);
    EXPECT_TRUE(haptics.Requests().empty());
    EXPECT_EQ(haptics.RequestCount(), 0u);
    EXPECT_EQ(announced, 0);
}

}  // namespace
}  // namespace Velmora::Platform

#include "game/ui/vibration_manager.h"
#include "game/ui/vibration_manager_installer.h"
#include "platform/sdk/haptics_stand_in.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Game;
using Platform::HapticImpact;
using Platform::HapticNotification;
using Platform::HapticRequest;

namespace {

// Stands for the profile service: only the switch the vibration service reads.
struct FakeProfile {
    bool Vibration() const { return vibration; }
    bool vibration = true;
};

void RequestOneOfEach(IVibrationManager& m) {
    m.Notification(HapticNotification::Warning);
    m.Impact(HapticImpact::Heavy);
    m.Selection();
}

// Must mirror RequestOneOfEach in order and values, because the vectors are compared element by
// element.
std::vector<HapticRequest> OneOfEach() {
    HapticRequest n, i, s;
    n.RequestKind = HapticRequest::Kind::Notification;
    n.NotificationType = HapticNotification::Warning;
    i.RequestKind = HapticRequest::Kind::Impact;
    i.ImpactType = HapticImpact::Heavy;
    s.RequestKind = HapticRequest::Kind::Selection;
    return {n, i, s};
}

}  // namespace

TEST(VibrationManager, ForwardsEveryRequestUnchangedWhileTheSwitchIsOn) {
    Platform::HapticsStandIn haptics;
    int flashes = 0;
    haptics.Requested.Add([&](const HapticRequest&) { ++flashes; });
    FakeProfile profile;
    // The lambda holds the profile by reference, so the profile is declared before the manager and
    // outlives it.
    VibrationManager manager(haptics, [&] { return profile.Vibration(); });
    RequestOneOfEach(manager);
    EXPECT_EQ(haptics.Requests(), OneOfEach());
    EXPECT_EQ(flashes, 3);
}

TEST(VibrationManager, TheSwitchOffKeepsThePhoneStillAndIsReadAtEveryRequest) {
    Platform::HapticsStandIn haptics;
    FakeProfile profile;
    VibrationManager manager(haptics, [&] { return profile.Vibration(); });
    profile.vibration = false;
    RequestOneOfEach(manager);
    EXPECT_TRUE(haptics.Requests().empty());
    EXPECT_TRUE(manager.IsHapticSupported()) << "the device can still vibrate";
    // The settings popup turns vibration back on and plays one light impact as a sample.
    profile.vibration = true;
    manager.Impact(HapticImpact::Light);
    // One request, not four: those made while the switch was off are dropped, not queued. ASSERT
    // stops here because the next lines index element 0.
    ASSERT_EQ(haptics.Requests().size(), 1u);
    EXPECT_EQ(haptics.Requests()[0].RequestKind, HapticRequest::Kind::Impact);
    EXPECT_EQ(haptics.Requests()[0].ImpactType, HapticImpact::Light);
}

TEST(VibrationManager, ADeviceWithoutAHapticEngineSaysSoAndFeelsNothing) {
    Platform::HapticsStandIn haptics(false);
    // The switch is fixed to on, so the empty record can only come from the missing engine.
    VibrationManager manager(haptics, [] { return true; });
    EXPECT_FALSE(manager.IsHapticSupported());
    RequestOneOfEach(manager);
    EXPECT_TRUE(haptics.Requests().empty());
}

TEST(VibrationManager, RefusesToBeMadeWithoutASwitch) {
    Platform::HapticsStandIn haptics;
    EXPECT_THROW(VibrationManager(haptics, nullptr), std::invalid_argument);
}

TEST(VibrationManagerInstaller, BindsOneEagerManagerThatReadsTheProfilesSwitch) {
    Platform::HapticsStandIn haptics;
    FakeProfile profile;
    Platform::Container c;
    c.Bind<Platform::IHaptics>().FromInstance(&haptics);
    c.Bind<FakeProfile>().FromInstance(&profile);
    VibrationManagerInstaller::InstallBindings<FakeProfile>(c);
    c.Start();
    IVibrationManager& manager = c.Resolve<IVibrationManager>();
    EXPECT_EQ(&manager, &c.Resolve<IVibrationManager>());
    profile.vibration = false;
    manager.Selection();
    EXPECT_TRUE(haptics.Requests().empty());
    profile.vibration = true;
    // Flipped after the manager was resolved, so the binding must read the profile at each
    // request.
    manager.Selection();
    EXPECT_EQ(haptics.Requests().size(), 1u);
}

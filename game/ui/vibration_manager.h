#pragma once
// Forwards haptic requests to the phone's haptic engine while the player's vibration
// switch is on; with the switch off the phone stays still. Whether the device can
// vibrate at all is answered regardless of the switch.
#include "game/shared/ivibration_manager.h"
#include "platform/sdk/haptics.h"

#include <functional>

namespace Velmora::Game {

class VibrationManager final : public IVibrationManager {
public:
    // `vibrationEnabled` reads the profile's vibration switch at every request, so a
    // change in the settings popup applies to the very next one. The haptics must
    // outlive the manager.
    VibrationManager(Platform::IHaptics& haptics, std::function<bool()> vibrationEnabled);

    bool IsHapticSupported() const override;
    void Notification(NotificationType type) override;
    void Impact(ImpactType type) override;
    void Selection() override;

private:
    bool Allowed() const;

    Platform::IHaptics& _haptics;
    std::function<bool()> _vibrationEnabled;
};

}  // namespace Velmora::Game

#pragma once
// Haptic feedback for every part of the game.
#include "platform/sdk/haptics.h"

namespace Velmora::Game {

class IVibrationManager {
public:
    using NotificationType = Platform::HapticNotification;  // Success, Warning, Error
    using ImpactType = Platform::HapticImpact;              // Light, Medium, Heavy

    virtual ~IVibrationManager() = default;
    virtual bool IsHapticSupported() const = 0;
    virtual void Notification(NotificationType type) = 0;
    virtual void Impact(ImpactType type) = 0;
    virtual void Selection() = 0;
};

}  // namespace Velmora::Game

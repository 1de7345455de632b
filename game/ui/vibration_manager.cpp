/*
 * Passes notification, impact and selection haptics on to the engine when the device supports them
 * and the switch callback returns true, and drops the request silently otherwise.
 */
#include "game/ui/vibration_manager.h"

#include <stdexcept>
#include <utility>

namespace Velmora::Game {

VibrationManager::VibrationManager(Platform::IHaptics& haptics, std::function<bool()> vibrationEnabled)
    : _haptics(haptics), _vibrationEnabled(std::move(vibrationEnabled)) {
    // Tests the member because the parameter has already been moved from.
    if (!_vibrationEnabled) throw std::invalid_argument("VibrationManager needs a vibration switch to read");
}

bool VibrationManager::Allowed() const { return _haptics.IsSupported() && _vibrationEnabled(); }

bool VibrationManager::IsHapticSupported() const { return _haptics.IsSupported(); }

void VibrationManager::Notification(NotificationType type) {
    if (Allowed()) _haptics.Notification(type);
}

void VibrationManager::Impact(ImpactType type) {
    if (Allowed()) _haptics.Impact(type);
}

void VibrationManager::Selection() {
    if (Allowed()) _haptics.Selection();
}

}  // namespace Velmora::Game

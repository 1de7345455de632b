#include "game/flow/config_manager.h"

#include "platform/app/clock.h"
#include "platform/input/finger_input.h"
#include "platform/tween/tween_system.h"

namespace Velmora::Game {

ConfigManager::ConfigManager(Platform::Container& container) {
    container.Resolve<Platform::Clock>().SetTargetFrameRate(TargetFrameRate);
    if (auto* input = container.TryResolve<Platform::FingerInput>()) input->SetMultiTouch(false);
    // Safe mode stays off: our tweens already die with their targets.
    container.Resolve<Platform::TweenSystem>().SetCapacity(TweenCapacity, SequenceCapacity);
}

}  // namespace Velmora::Game

/*
 * Kills tweens by their anchor target; without a tween system, does nothing.
 */
#include "core/base_scene_mediator.h"

#include "platform/tween/tween_system.h"

namespace Velmora::Core {

void BaseSceneMediator::Dispose() {
    if (_tweens) _tweens->Kill(_anchor);
}

}  // namespace Velmora::Core

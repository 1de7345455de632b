/*
 * Stores the transform in Awake, so Transform() must not be called earlier, and kills tweens
 * targeting this component on destruction.
 */
#include "core/improved_behaviour.h"

#include "platform/app/application.h"
#include "platform/tween/tween_system.h"

namespace Velmora::Core {

void ImprovedBehaviour::Awake() { _transform = &GetTransform(); }

void ImprovedBehaviour::OnDestroy() {
    if (Platform::Application* app = System().App())
        if (auto* tweens = app->Find<Platform::TweenSystem>()) tweens->Kill(this);
}

}  // namespace Velmora::Core

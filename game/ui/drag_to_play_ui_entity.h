#pragma once
// A hand that swings sideways between where it stands and x = 75, to say "drag to play".
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/di/container.h"
#include "platform/scene/ref.h"

namespace Velmora::Platform {
class TweenSystem;
}

namespace Velmora::Game {

class DragToPlayUIEntity final : public Core::ImprovedBehaviour {
public:
    static constexpr float SwingX = 75.0f;
    static constexpr float SwingDuration = 1.0f;

    static void Describe(Platform::Fields<DragToPlayUIEntity>& f);
    void Inject(const Platform::Container& container);

    Platform::Ref<Platform::Transform> _tapIconTransform;

private:
    void Awake() override;

    Platform::TweenSystem* _tweens = nullptr;  // the application's; outlives every scene
};

}  // namespace Velmora::Game

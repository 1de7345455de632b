#pragma once
// A hand that shows how to drag: it travels round the waypoints set as its own child
// elements, every 2 s, for as long as it exists.
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/di/container.h"
#include "platform/math/math.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Platform {
class TweenSystem;
}

namespace Velmora::Game {

class DragAndDropUIEntity final : public Core::ImprovedBehaviour {
public:
    static constexpr float PathDuration = 2.0f;
    static constexpr int PathResolution = 10;

    static void Describe(Platform::Fields<DragAndDropUIEntity>& f);
    void Inject(const Platform::Container& container);

    const std::vector<Platform::Vector3>& PathPoints() const { return _pathPoints; }

    Platform::Ref<Platform::Transform> _tapIconTransform;

private:
    void Awake() override;

    std::vector<Platform::Vector3> _pathPoints;
    Platform::TweenSystem* _tweens = nullptr;  // the application's; outlives every scene
};

}  // namespace Velmora::Game

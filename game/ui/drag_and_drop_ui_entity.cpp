#include "game/ui/drag_and_drop_ui_entity.h"

#include "platform/scene/transform.h"
#include "platform/tween/tween_system.h"

namespace Velmora::Game {

void DragAndDropUIEntity::Describe(Platform::Fields<DragAndDropUIEntity>& f) {
    f.Field("_tapIconTransform", &DragAndDropUIEntity::_tapIconTransform);
}

void DragAndDropUIEntity::Inject(const Platform::Container& container) {
    _tweens = container.TryResolve<Platform::TweenSystem>();
}

void DragAndDropUIEntity::Awake() {
    ImprovedBehaviour::Awake();
    Platform::Transform* icon = _tapIconTransform.Get();
    if (!icon) return;
    // A UI element's anchored position is its local x and y; the waypoints sit in the
    // icon's space, the path in its parent's.
    const Platform::Vector3 iconAt = icon->LocalPosition();
    _pathPoints.clear();
    for (int i = 0; i < icon->ChildCount(); ++i) {
        const Platform::Vector3 child = icon->GetChild(i).LocalPosition();
        _pathPoints.push_back({child.x + iconAt.x, child.y + iconAt.y, 0});
    }
    if (!_tweens || _pathPoints.empty()) return;
    _tweens->PathLocal(*icon, _pathPoints, PathDuration, PathResolution)
        .SetEase(Platform::Ease::Linear)
        .SetLoops(-1, Platform::LoopType::Restart)
        .SetTarget(this);
}

}  // namespace Velmora::Game

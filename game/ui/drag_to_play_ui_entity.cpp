/*
 * Starts one endless tween on the icon in Awake, so Inject has to come first; without an icon or
 * tweens nothing moves.
 */
#include "game/ui/drag_to_play_ui_entity.h"

#include "platform/scene/transform.h"
#include "platform/tween/tween_system.h"

namespace Velmora::Game {

void DragToPlayUIEntity::Describe(Platform::Fields<DragToPlayUIEntity>& f) {
    f.Field("_tapIconTransform", &DragToPlayUIEntity::_tapIconTransform);
}

void DragToPlayUIEntity::Inject(const Platform::Container& container) {
    _tweens = container.TryResolve<Platform::TweenSystem>();
}

void DragToPlayUIEntity::Awake() {
    ImprovedBehaviour::Awake();
    Platform::Transform* icon = _tapIconTransform.Get();
    if (!icon || !_tweens) return;
    // Yoyo plays every second pass backwards, so the icon glides back instead of jumping to its
    // start.
    _tweens->MoveLocalX(*icon, SwingX, SwingDuration)
        .SetEase(Platform::Ease::Linear)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetTarget(this);
}

}  // namespace Velmora::Game

/*
 * Places its object at a given position plus a stored offset, and can glide that offset to a new
 * value. The tween changes only the offset, which takes effect at the next Calibrate call.
 */
#include "game/runner/camera_target_entity.h"

#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"

#include <stdexcept>

namespace Velmora::Game {

void CameraTargetEntity::Inject(Platform::Container& container) { _tweens = &container.Resolve<Platform::TweenSystem>(); }

void CameraTargetEntity::Calibrate(const Platform::Vector3& position) { GetTransform().SetPosition(position + _offset); }

void CameraTargetEntity::UpdateOffsetWithAnimation(const Platform::Vector3& targetPosition, float duration, float delay) {
    if (!_tweens) throw std::logic_error("CameraTargetEntity on '" + GetGameObject().Name() + "' was not injected");
    // Captured at the call, before the delay runs, so the glide starts from this offset even if
    // _offset changes meanwhile.
    const Platform::Vector3 from = _offset;
    _tweens->Sequence(this)
        .AppendInterval(delay)
        .Append(_tweens->Float(0.0f, 1.0f, duration,
                               [this, from, targetPosition](float v) { _offset = from + (targetPosition - from) * v; },
                               this));
}

}  // namespace Velmora::Game

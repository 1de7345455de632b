/*
 * Turns designer-set fields into one running tween on the object's own transform. Describe binds
 * the fields to their asset names, Inject supplies the tween system, and Play builds the tween and
 * keeps its handle, which IsPlaying reads. Play throws if Inject has not run.
 */
#include "game/runner/tween_animation.h"

#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"

#include <stdexcept>

namespace Velmora::Game {

void TweenAnimation::Describe(Platform::Fields<TweenAnimation>& f) {
    using Platform::Ease;
    // The strings are the spellings accepted in assets, so changing one breaks assets that use it,
    // while an enumerator can be renamed freely.
    f.Enum("_kind", &TweenAnimation::_kind,
           {{"LocalMove", Kind::LocalMove}, {"LocalRotate", Kind::LocalRotate}, {"Scale", Kind::Scale}})
        .Field("_endValue", &TweenAnimation::_endValue)
        .Field("_relative", &TweenAnimation::_relative)
        .Field("_duration", &TweenAnimation::_duration)
        .Field("_delay", &TweenAnimation::_delay)
        .Enum("_ease", &TweenAnimation::_ease,
              {{"Linear", Ease::Linear},       {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
               {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
               {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
               {"InOutCubic", Ease::InOutCubic}, {"InQuint", Ease::InQuint},   {"OutQuint", Ease::OutQuint},
               {"InOutQuint", Ease::InOutQuint}, {"InBack", Ease::InBack},     {"OutBack", Ease::OutBack},
               {"InOutBack", Ease::InOutBack}, {"OutBounce", Ease::OutBounce}})
        .Field("_loops", &TweenAnimation::_loops)
        .Enum("_loopType", &TweenAnimation::_loopType,
              {{"Restart", Platform::LoopType::Restart},
               {"Yoyo", Platform::LoopType::Yoyo},
               {"Incremental", Platform::LoopType::Incremental}});
}

void TweenAnimation::Inject(Platform::Container& container) { _tweens = &container.Resolve<Platform::TweenSystem>(); }

void TweenAnimation::Play() {
    if (!_tweens) throw std::logic_error("TweenAnimation on '" + GetGameObject().Name() + "' was not injected");
    // Stops the previous run first, otherwise two tweens would drive the same transform.
    _tween.Kill();
    Platform::Transform& t = GetTransform();
    switch (_kind) {
        case Kind::LocalMove: _tween = _tweens->MoveLocal(t, _endValue, _duration); break;
        // FullAngle keeps whole turns, so 360 degrees spins the object once instead of leaving it
        // still.
        case Kind::LocalRotate: _tween = _tweens->RotateLocal(t, _endValue, _duration, Platform::RotateMode::FullAngle); break;
        case Kind::Scale: _tween = _tweens->Scale(t, _endValue, _duration); break;
    }
    // Shared by all three kinds. From x = 1 with an _endValue of x = 2, a relative move ends at 3
    // and an absolute one at 2.
    _tween.SetEase(_ease).SetDelay(_delay).SetLoops(_loops, _loopType).SetRelative(_relative).SetTarget(
        Platform::Ref<Platform::Object>(this));
}

}  // namespace Velmora::Game

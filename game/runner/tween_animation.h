#pragma once
// A designer-made tween on its own object: an obstacle's swing, turn or slide. It waits
// for Play (an obstacle starts its animations when the level starts) and stops with its
// object.
#include "platform/assets/fields.h"
#include "core/improved_behaviour.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_record.h"

namespace Velmora::Platform {
class Container;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class TweenAnimation : public Core::ImprovedBehaviour {
public:
    enum class Kind { LocalMove = 0, LocalRotate = 1, Scale = 2 };

    static void Describe(Platform::Fields<TweenAnimation>& f);
    void Inject(Platform::Container& container);

    // Starts the tween from where the object is now; a second call restarts it.
    void Play();
    bool IsPlaying() const { return _tween.IsPlaying(); }

private:
    Kind _kind = Kind::LocalMove;
    Platform::Vector3 _endValue{0, 0, 0};  // local position, local Euler degrees or scale
    bool _relative = false;                // the end is start + _endValue
    float _duration = 1.0f;
    float _delay = 0.0f;
    Platform::Ease _ease = Platform::Ease::OutQuad;
    int _loops = 1;  // -1: forever
    Platform::LoopType _loopType = Platform::LoopType::Restart;

    Platform::TweenSystem* _tweens = nullptr;
    Platform::TweenHandle _tween;
};

}  // namespace Velmora::Game

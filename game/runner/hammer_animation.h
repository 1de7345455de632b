#pragma once
// The swinging hammer on some obstacles: swings on its own from the moment the level is
// loaded (the obstacle's other animations wait for the level start).
#include "platform/assets/fields.h"
#include "core/improved_behaviour.h"

namespace Velmora::Platform {
class Container;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class HammerAnimation : public Core::ImprovedBehaviour {
public:
    // One swing: to this local rotation (Euler degrees) and back, each way this long.
    static constexpr float SwingAngleX = 90.0f;
    static constexpr float SwingDuration = 2.0f;

    static void Describe(Platform::Fields<HammerAnimation>& f);
    void Inject(Platform::Container& container);

protected:
    void Awake() override;

private:
    float _delay = 0.0f;  // before the first swing only
    Platform::TweenSystem* _tweens = nullptr;
};

}  // namespace Velmora::Game

#pragma once
// One fighter of the fight contest. Each of the three choreographies pairs a win
// sequence with a lose sequence of the same number: waits and animation triggers timed
// so that the two fighters' kicks, blocks and falls answer each other.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/sequence.h"

#include <functional>
#include <span>
#include <string_view>

namespace Velmora::Platform {
class Animator;
class Container;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class WomanEntity : public Platform::Component {
public:
    static constexpr int ChoreographyCount = 3;

    // One step of a choreography: wait this long after the previous step, then fire the
    // trigger (an empty trigger only waits: the win sequences end with one).
    struct Step {
        float wait;
        std::string_view trigger;
    };
    // Choreography 1 to 3; anything else throws.
    static std::span<const Step> WinSteps(int choreography);
    static std::span<const Step> LoseSteps(int choreography);

    void Inject(Platform::Container& container);

    void TriggerAnimation(std::string_view triggerName);

    // The win sequences call onComplete at their end; the prize waits for it.
    Platform::Sequence PlayWinSequence_1(std::function<void()> onComplete);
    Platform::Sequence PlayLoseSequence_1();
    Platform::Sequence PlayWinSequence_2(std::function<void()> onComplete);
    Platform::Sequence PlayLoseSequence_2();
    Platform::Sequence PlayWinSequence_3(std::function<void()> onComplete);
    Platform::Sequence PlayLoseSequence_3();
    // The same by number, for the challenge's draw.
    Platform::Sequence PlayWinSequence(int choreography, std::function<void()> onComplete);
    Platform::Sequence PlayLoseSequence(int choreography);

    Platform::Animator* Animator() const { return _animator.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Sequence Play(std::span<const Step> steps, std::function<void()> onComplete);

    Platform::Ref<Platform::Animator> _animator;  // first in our subtree: a child may go before us
    Platform::TweenSystem* _tweens = nullptr;      // the application's, outlives the scene
};

}  // namespace Velmora::Game

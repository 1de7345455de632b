#pragma once
// One kid of the hot-dog eating contest. The eating clip calls OnTake when the kid picks
// up the next hot dog (it disappears from the plate) and OnBite at each bite; the bite
// after the last hot dog is gone tells OnFinished that this kid has eaten up.
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"

#include <string_view>
#include <vector>

namespace Velmora::Platform {
class Animator;
class GameObject;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class SausageKidEntity : public Core::ImprovedBehaviour {
public:
    // The animator's trigger names and the clip events it calls.
    static constexpr std::string_view Eating = "Eating";
    static constexpr std::string_view Winning = "Winning";
    static constexpr std::string_view Losing = "Losing";
    static constexpr std::string_view TakeEvent = "OnTake";
    static constexpr std::string_view BiteEvent = "OnBite";
    static constexpr float WinningSpeed = 1.0f;
    static constexpr float LosingSpeed = 0.5f;

    static void Describe(Platform::Fields<SausageKidEntity>& f);

    // Raised with this kid at the first bite with no hot dog left (and at every later one).
    Platform::Event<SausageKidEntity&>& OnFinished() { return _onFinished; }

    void PlayEatingAnimation();
    void PlayWinningAnimation();
    void PlayLosingAnimation();
    void SetSpeed(float speed);
    float Speed() const;

    void OnTake();
    void OnBite();
    bool OnAnimationEvent(std::string_view method) override;

    int HotDogsLeft() const { return static_cast<int>(_hotDogGoes.size()); }
    Platform::Animator* Animator() const { return _animator.Get(); }

protected:
    void Awake() override;

private:
    Platform::Event<SausageKidEntity&> _onFinished;
    std::vector<Platform::Ref<Platform::GameObject>> _hotDogGoes;
    Platform::Ref<Platform::Animator> _animator;  // first in our subtree: a child may go before us
};

}  // namespace Velmora::Game

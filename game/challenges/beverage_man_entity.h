#pragma once
// One drinker of the drinking contest: drinks, then cheers or slumps. His drink's liquid
// is animated by the drinking clip; it starts from its designed place on every level.
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"

#include <string_view>

namespace Velmora::Platform {
class Animator;
class Container;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class BeverageManEntity : public Core::ImprovedBehaviour {
public:
    // The animator's trigger names.
    static constexpr std::string_view Drinking = "Drinking";
    static constexpr std::string_view Winning = "Winning";
    static constexpr std::string_view Losing = "Losing";

    static void Describe(Platform::Fields<BeverageManEntity>& f);
    void Inject(Platform::Container& container);

    void PlayDrinkingAnimation();
    void PlayWinningAnimation();
    void PlayLosingAnimation();

    Platform::Animator* Animator() const { return _animator.Get(); }
    Platform::Transform* LiquidTransform() const { return _liquidTransform.Get(); }

protected:
    void Awake() override;

private:
    void Fire(std::string_view trigger);

    Platform::Ref<Platform::Transform> _liquidTransform;
    Platform::Ref<Platform::Animator> _animator;  // first in our subtree: a child may go before us
    Platform::TweenSystem* _tweens = nullptr;  // the application's
};

}  // namespace Velmora::Game

#include "game/challenges/beverage_man_entity.h"

#include "platform/animation/animator.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"


namespace Velmora::Game {

void BeverageManEntity::Describe(Platform::Fields<BeverageManEntity>& f) {
    f.Field("_liquidTransform", &BeverageManEntity::_liquidTransform);
}

void BeverageManEntity::Inject(Platform::Container& container) {
    _tweens = container.TryResolve<Platform::TweenSystem>();
}

void BeverageManEntity::Awake() {
    ImprovedBehaviour::Awake();
    _animator = GetComponentInChildren<Platform::Animator>(true);
    Platform::Ref<Platform::Transform> liquid = _liquidTransform;
    const auto reset = [liquid] {
        if (!liquid) return;
        liquid->SetLocalPosition({0, 0, 0});
        liquid->SetLocalEulerAngles({0, 0, 0});
        liquid->GetGameObject().SetActive(true);
    };
    // A drinker built outside a level (a preview) has no tweens: the drink starts fresh at once.
    if (!_tweens) return reset();
    // On the first tween update, once every creation hook has run: hide the drink, put
    // its liquid back where it was designed, show it again.
    _tweens->Sequence(this)
        .AppendCallback([liquid] {
            if (liquid) liquid->GetGameObject().SetActive(false);
        })
        .AppendCallback(reset);
}

void BeverageManEntity::Fire(std::string_view trigger) {
    if (_animator) _animator->SetTrigger(trigger);
}

void BeverageManEntity::PlayDrinkingAnimation() { Fire(Drinking); }
void BeverageManEntity::PlayWinningAnimation() { Fire(Winning); }
void BeverageManEntity::PlayLosingAnimation() { Fire(Losing); }

}  // namespace Velmora::Game

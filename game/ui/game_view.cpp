/*
 * Shows the coin count and gives the flying coins their destination. UpdateCoins reads the profile
 * and passes through UpdateCoinsManually, which remembers the last count shown and calls PopTarget
 * when it differs. The two position methods serve different spaces, world and screen, and both
 * fall back to the view's own transform when no target is set.
 */
#include "game/ui/game_view.h"

#include "game/profile/ihyper_casual_preferences_manager.h"
#include "platform/camera/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_element_rect.h"
#include "utils/coin_helper.h"

namespace Velmora::Game {

void GameView::Describe(Platform::Fields<GameView>& f) {
    f.Field("_enableSafeArea", &GameView::_enableSafeArea)
        .Field("_updateEveryFrame", &GameView::_updateEveryFrame)
        .Field("_coinsTMP", &GameView::_coinsTMP)
        .Field("_coinsAnimationTargetTransform", &GameView::_coinsAnimationTargetTransform);
}

void GameView::Inject(const Platform::Container& container) {
    BaseView::Inject(container);
    _preferencesManager = &container.Resolve<IHyperCasualPreferencesManager>();
    _screen = container.TryResolve<Platform::Screen>();
}

void GameView::OnInit() { UpdateCoins(); }

void GameView::UpdateCoins() { UpdateCoinsManually(_preferencesManager->Coins()); }

void GameView::UpdateCoinsManually(int64_t coins) {
    if (_coinsTMP) _coinsTMP->SetText(Utils::CoinHelper::ToCoinString(coins));
    // The first count shown never pops: _shownCoins starts at 0, so an opening balance of 500
    // would otherwise look like a change. Later, a drop pops just as a rise does.
    const bool changed = _hasShownCoins && coins != _shownCoins;
    _shownCoins = coins;
    _hasShownCoins = true;
    if (changed) PopTarget();
}

void GameView::PopTarget() {
    Platform::Transform* target = _coinsAnimationTargetTransform.Get();
    if (!target || !_tweens) return;
    // A new count can come within the 0.2 s a pop lasts. Stopping the old sequence and resetting
    // the scale makes each pop start from 1 rather than from a half-grown size.
    _tweens->Kill(this);
    target->SetLocalScale({1, 1, 1});
    _tweens->Sequence(this)
        .Append(_tweens->Scale(*target, PopScale, PopUpDuration).SetEase(Platform::Ease::OutQuad))
        .Append(_tweens->Scale(*target, 1, PopDownDuration).SetEase(Platform::Ease::InOutQuad));
}

Platform::Vector3 GameView::CoinAnimationTargetPosition() const {
    if (_coinsAnimationTargetTransform) return _coinsAnimationTargetTransform->Position();
    return GetTransform().Position();
}

}  // namespace Velmora::Game

namespace Velmora::Game {

Platform::Vector3 GameView::CoinAnimationTargetScreenPoint() const {
    const Platform::Transform* target = _coinsAnimationTargetTransform ? _coinsAnimationTargetTransform.Get() : &GetTransform();
    // Without a screen there is no rectangle to project, and CoinAnimationUIEntity::StartPoint
    // falls back the same way, so both ends of a flight stay in one space.
    if (!_screen) return target->Position();
    const Platform::Vector2 c = Platform::UiElementRect(target->GetGameObject(), *_screen).Center();
    return {c.x, c.y, 0};
}

}  // namespace Velmora::Game

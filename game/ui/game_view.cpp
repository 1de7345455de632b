#include "game/ui/game_view.h"

#include "game/profile/ihyper_casual_preferences_manager.h"
#include "platform/scene/transform.h"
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
}

void GameView::OnInit() { UpdateCoins(); }

void GameView::UpdateCoins() { UpdateCoinsManually(_preferencesManager->Coins()); }

void GameView::UpdateCoinsManually(int64_t coins) {
    if (_coinsTMP) _coinsTMP->SetText(Utils::CoinHelper::ToCoinString(coins));
}

Platform::Vector3 GameView::CoinAnimationTargetPosition() const {
    if (_coinsAnimationTargetTransform) return _coinsAnimationTargetTransform->Position();
    return GetTransform().Position();
}

}  // namespace Velmora::Game

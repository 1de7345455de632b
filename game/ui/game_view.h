#pragma once
// The coin counter on top of play. Flying coins of the level report head for its target
// point, and the report counts it up by hand while they fly; the target coin pops at
// every count, so each arriving coin lands with a beat.
#include "core/base_view.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"
#include "platform/ui/text_label.h"

#include <cstdint>

namespace Velmora::Platform {
class Screen;
}

namespace Velmora::Game {

class IHyperCasualPreferencesManager;

class GameView final : public Core::BaseView {
public:
    static constexpr float PopScale = 1.3f;
    static constexpr float PopUpDuration = 0.06f;
    static constexpr float PopDownDuration = 0.14f;

    static void Describe(Platform::Fields<GameView>& f);
    void Inject(const Platform::Container& container);

    void OnInit() override;
    // Shows the profile's coins.
    void UpdateCoins();
    // Shows `coins`; the profile is left as it is. A changed count pops the target coin.
    void UpdateCoinsManually(int64_t coins);
    Platform::Vector3 CoinAnimationTargetPosition() const;
    // The target's centre in screen points, where the UI's flying coins land (without a
    // screen, as in a headless game: the world position).
    Platform::Vector3 CoinAnimationTargetScreenPoint() const;

    Platform::Ref<Platform::TextLabel> _coinsTMP;
    Platform::Ref<Platform::Transform> _coinsAnimationTargetTransform;

private:
    void PopTarget();

    int64_t _shownCoins = 0;
    bool _hasShownCoins = false;
    IHyperCasualPreferencesManager* _preferencesManager = nullptr;  // application-wide; outlives the scene
    const Platform::Screen* _screen = nullptr;                       // the front end's
};

}  // namespace Velmora::Game

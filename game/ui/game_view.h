#pragma once
// The coin counter on top of play. Flying coins of the level report head for its target
// point, and the report counts it up by hand while they fly.
#include "core/base_view.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"
#include "platform/ui/text_label.h"

#include <cstdint>

namespace Velmora::Game {

class IHyperCasualPreferencesManager;

class GameView final : public Core::BaseView {
public:
    static void Describe(Platform::Fields<GameView>& f);
    void Inject(const Platform::Container& container);

    void OnInit() override;
    // Shows the profile's coins.
    void UpdateCoins();
    // Shows `coins`; the profile is left as it is.
    void UpdateCoinsManually(int64_t coins);
    Platform::Vector3 CoinAnimationTargetPosition() const;

    Platform::Ref<Platform::TextLabel> _coinsTMP;
    Platform::Ref<Platform::Transform> _coinsAnimationTargetTransform;

private:
    IHyperCasualPreferencesManager* _preferencesManager = nullptr;  // application-wide; outlives the scene
};

}  // namespace Velmora::Game

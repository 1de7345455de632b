#pragma once
// One upgrade on an upgrade screen: a coin button at the remote price, or, when the
// player can afford nothing and this is the upgrade last bought, a rewarded-video button
// that gives it for free. It pulses until it first cannot be bought, and a flourish rises
// out of it after every upgrade.
#include "core/improved_behaviour.h"
#include "game/shared/upgrade_item.h"
#include "platform/assets/fields.h"
#include "platform/di/container.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween_handle.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <cstdint>

namespace Velmora::Platform {
class TweenSystem;
}

namespace Velmora::Game {

class IABManager;
class IAdManager;
class IHyperCasualPreferencesManager;

class UpgradeButtonUIEntity final : public Core::ImprovedBehaviour {
public:
    enum class ButtonType { Coin = 0, RewardedVideo = 1 };

    static constexpr const char* LevelTextFormat = "LEVEL {0}";
    static constexpr float DisabledAlpha = 0.5f;
    static constexpr float PulseScale = 1.05f;
    static constexpr float PulseDuration = 0.35f;
    static constexpr float FlourishRise = 50.0f;
    static constexpr float FlourishStartScale = 0.75f;
    static constexpr float FlourishEndScale = 1.25f;
    static constexpr float FlourishDuration = 1.0f;

    // Set by every purchase and every video reward, cleared when an upgrade screen opens;
    // shared by all buttons of both screens.
    static inline bool IsUpgradedThisRound = false;

    static void Describe(Platform::Fields<UpgradeButtonUIEntity>& f);
    void Inject(const Platform::Container& container);

    void UpdateButtonState(int64_t coins, int64_t upgradeCost, int32_t upgradeLevel, bool forceForCoin,
                           bool areOthersUpgradeable);
    // Bound to the button's click: reports the button's current type.
    void OnButtonClicked();
    void PlayUpgradeAnimation(float delay);

    Platform::Event<ButtonType> OnUpgradeButtonClicked;

    UpgradeItem Item() const { return _upgradeItem; }
    ButtonType CurrentButtonType() const { return _buttonType; }
    bool IsPulsing() const { return _upgradeHintTween.IsActive(); }

    Platform::Ref<Platform::TextLabel> _titleTMP;
    Platform::Ref<Platform::TextLabel> _levelTMP;
    Platform::Ref<Platform::Button> _upgradeButton;
    Platform::Ref<Platform::GameObject> _withCoinsGo;
    Platform::Ref<Platform::Image> _upIconImage;
    Platform::Ref<Platform::Image> _coinIconImage;
    Platform::Ref<Platform::TextLabel> _priceTMP;
    Platform::Ref<Platform::GameObject> _withRewardedVideoGo;
    Platform::Ref<Platform::Image> _upgradeImage;
    UpgradeItem _upgradeItem = UpgradeItem::Unknown;

private:
    void Awake() override;
    void OnDestroy() override;

    enum class Mode { CoinEnabled, RewardedVideo, CoinDisabled };
    bool OffersRewardedVideo(int32_t upgradeLevel, bool forceForCoin, bool areOthersUpgradeable) const;
    void ShowMode(Mode mode);

    // Application-wide services; they outlive every scene.
    IAdManager* _adManager = nullptr;
    IABManager* _abManager = nullptr;
    IHyperCasualPreferencesManager* _preferencesManager = nullptr;
    Platform::TweenSystem* _tweens = nullptr;

    ButtonType _buttonType = ButtonType::Coin;
    Platform::TweenHandle _upgradeHintTween;
    Platform::EventHandle _click = 0;
};

}  // namespace Velmora::Game

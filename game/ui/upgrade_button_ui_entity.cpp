/*
 * Drives one upgrade button that switches between a coin price, a rewarded-video offer and a
 * disabled look. The owner pushes coins, price and level in through UpdateButtonState, which picks
 * a mode, and ShowMode applies it to the visuals and to the type that a click reports. The button
 * buys nothing itself: a click only raises OnUpgradeButtonClicked, and the owner acts on it and
 * calls PlayUpgradeAnimation. Two tweens run here, an endless pulse on the button and a flourish
 * on a separate image, each killed on its own.
 */
#include "game/ui/upgrade_button_ui_entity.h"

#include "game/ads/iad_manager.h"
#include "game/config/iab_manager.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "platform/app/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_system.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_system.h"
#include "utils/coin_helper.h"
#include "utils/text_format.h"

namespace Velmora::Game {

namespace {

// This helper and the two below do nothing for an empty reference, so a template may leave out a
// label, an icon or a group.
void SetAlpha(const Platform::Ref<Platform::TextLabel>& label, float alpha) {
    if (label) label->SetAlpha(alpha);
}

// The icons are tinted white; only their alpha tells enabled from disabled.
void SetWhite(const Platform::Ref<Platform::Image>& image, float alpha) {
    if (image) image->SetColor(Platform::Color::White().WithAlpha(alpha));
}

void SetActive(const Platform::Ref<Platform::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// The upgrade item is written in the template as one of the four names listed here; the other
// fields are references.
void UpgradeButtonUIEntity::Describe(Platform::Fields<UpgradeButtonUIEntity>& f) {
    using E = UpgradeButtonUIEntity;
    f.Field("_titleTMP", &E::_titleTMP)
        .Field("_levelTMP", &E::_levelTMP)
        .Field("_upgradeButton", &E::_upgradeButton)
        .Field("_withCoinsGo", &E::_withCoinsGo)
        .Field("_upIconImage", &E::_upIconImage)
        .Field("_coinIconImage", &E::_coinIconImage)
        .Field("_priceTMP", &E::_priceTMP)
        .Field("_withRewardedVideoGo", &E::_withRewardedVideoGo)
        .Field("_upgradeImage", &E::_upgradeImage)
        .Enum("_upgradeItem", &E::_upgradeItem,
              {{"Unknown", UpgradeItem::Unknown},
               {"Luck", UpgradeItem::Luck},
               {"Token", UpgradeItem::Token},
               {"Income", UpgradeItem::Income}});
}

void UpgradeButtonUIEntity::Inject(const Platform::Container& container) {
    _adManager = &container.Resolve<IAdManager>();
    _abManager = &container.Resolve<IABManager>();
    _preferencesManager = &container.Resolve<IHyperCasualPreferencesManager>();
    // May be null, unlike the services above. Without it the button neither pulses nor shows the
    // flourish, but it still works.
    _tweens = container.TryResolve<Platform::TweenSystem>();
}

void UpgradeButtonUIEntity::Awake() {
    ImprovedBehaviour::Awake();
    if (_upgradeButton) _click = _upgradeButton->OnClick.Add([this] { OnButtonClicked(); });
    // The flourish image stays hidden until PlayUpgradeAnimation turns it on.
    if (_upgradeImage) _upgradeImage->GetGameObject().SetActive(false);
    if (!_tweens) return;
    // Grows to 1.05 in 0.35 s and shrinks back in the next 0.35 s, without end. The handle is kept
    // so that ShowMode can stop it.
    _upgradeHintTween = _tweens->Scale(Transform(), PulseScale, PulseDuration)
                            .SetEase(Platform::Ease::Linear)
                            .SetLoops(-1, Platform::LoopType::Yoyo)
                            .SetTarget(this);
}

void UpgradeButtonUIEntity::OnDestroy() {
    if (_upgradeButton) _upgradeButton->OnClick.Remove(_click);
    // Asked of the application, not the injected pointer: at shutdown the tween system
    // may already be gone while the scene is still being torn down.
    if (Platform::Application* app = System().App())
        if (auto* tweens = app->Find<Platform::TweenSystem>(); tweens && _upgradeImage) tweens->Kill(_upgradeImage);
    ImprovedBehaviour::OnDestroy();
}

// Coins come first, then the video, then the disabled look. With a price of 100, 100 coins enable
// the purchase, while 99 coins lead to a video offer if the rules allow one and otherwise to a
// disabled button. The level and price texts are refreshed in each case.
void UpgradeButtonUIEntity::UpdateButtonState(int64_t coins, int64_t upgradeCost, int32_t upgradeLevel,
                                              bool forceForCoin, bool areOthersUpgradeable) {
    if (_levelTMP) {
        _levelTMP->SetText(Utils::TextFormat::Format(LevelTextFormat, std::to_string(upgradeLevel)));
    }
    if (_priceTMP) _priceTMP->SetText(Utils::CoinHelper::ToCoinString(upgradeCost));

    // A negative price means the remote table has none: nothing to sell, whatever the coins.
    if (upgradeCost >= 0 && coins >= upgradeCost)
        ShowMode(Mode::CoinEnabled);
    else if (OffersRewardedVideo(upgradeLevel, forceForCoin, areOthersUpgradeable))
        ShowMode(Mode::RewardedVideo);
    else
        ShowMode(Mode::CoinDisabled);
}

// A video is offered only if coins are not forced, no other upgrade is affordable, this item is
// the last one recorded as bought, its level is at least 2 and a video is ready. A missing
// preferences or ad service counts as a no.
bool UpgradeButtonUIEntity::OffersRewardedVideo(int32_t upgradeLevel, bool forceForCoin,
                                                bool areOthersUpgradeable) const {
    if (forceForCoin || areOthersUpgradeable) return false;
    if (!_preferencesManager || _preferencesManager->LastUpgradeItem() != _upgradeItem) return false;
    const bool suddenly =
        _abManager && _abManager->UpgradeButtonRewardedVideoOption() == UpgradeButtonRewardedVideoOption::Suddenly;
    // With the Suddenly option the offer may appear right after a purchase on the same screen.
    // Otherwise one upgrade in the round rules it out until the flag is cleared.
    if (!suddenly && IsUpgradedThisRound) return false;
    if (upgradeLevel <= 1) return false;
    return _adManager && _adManager->IsRewardedVideoReady();
}

void UpgradeButtonUIEntity::ShowMode(Mode mode) {
    const bool disabled = mode == Mode::CoinDisabled;
    if (_upgradeButton) _upgradeButton->SetInteractable(!disabled);
    SetActive(_withCoinsGo, mode != Mode::RewardedVideo);
    SetActive(_withRewardedVideoGo, mode == Mode::RewardedVideo);
    const float alpha = disabled ? DisabledAlpha : 1.0f;
    SetAlpha(_titleTMP, alpha);
    SetAlpha(_levelTMP, alpha);
    // In video mode the price belongs to the hidden coin group, so its alpha is left as it was.
    if (mode != Mode::RewardedVideo) SetAlpha(_priceTMP, alpha);
    SetWhite(_upIconImage, alpha);
    SetWhite(_coinIconImage, alpha);
    // CoinDisabled leaves _buttonType at its last value, since the button is not interactable in
    // that mode.
    switch (mode) {
        case Mode::CoinEnabled: _buttonType = ButtonType::Coin; break;
        case Mode::RewardedVideo: _buttonType = ButtonType::RewardedVideo; break;
        case Mode::CoinDisabled:
            // Once it could not be bought the pulse stays off for the life of the screen.
            _upgradeHintTween.Kill();
            // The pulse can be stopped at any point of its swing, for example at 1.03, so the
            // scale is put back to 1 by hand.
            Transform().SetLocalScale({1, 1, 1});
            break;
    }
}

void UpgradeButtonUIEntity::OnButtonClicked() {
    if (OnUpgradeButtonClicked.Count() > 0) OnUpgradeButtonClicked.Invoke(_buttonType);
}

// Shows the image at its start pose, waits for the delay, then for one second moves it up by 50,
// scales it from 0.75 to 1.25 and fades it out, all three at once. With a delay of 0.5 the whole
// run takes 1.5 s.
void UpgradeButtonUIEntity::PlayUpgradeAnimation(float delay) {
    Platform::Image* image = _upgradeImage.Get();
    if (!image) return;
    image->GetGameObject().SetActive(true);
    // A flourish still running from an earlier upgrade is stopped before the pose is reset;
    // otherwise both would move the image together.
    if (_tweens) _tweens->Kill(image);
    Platform::Transform& t = image->GetTransform();
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({FlourishStartScale, FlourishStartScale, FlourishStartScale});
    image->SetAlpha(1);
    if (!_tweens) {
        image->GetGameObject().SetActive(false);
        return;
    }
    // The completion callback tests a reference of its own before hiding the image, since the
    // image may be gone by then.
    Platform::Ref<Platform::Image> ref(image);
    _tweens->Sequence(image)
        .AppendInterval(delay)
        .Append(_tweens->MoveLocalY(t, FlourishRise, FlourishDuration).SetRelative().SetEase(Platform::Ease::OutCubic))
        .Join(_tweens->Scale(t, FlourishEndScale, FlourishDuration).SetEase(Platform::Ease::OutCubic))
        .Join(_tweens
                  ->Fade([image] { return image->GetColor(); },
                         [image](const Platform::Color& c) { image->SetColor(c); }, 0.0f, FlourishDuration, image)
                  .SetEase(Platform::Ease::InCirc))
        .OnComplete([ref] {
            if (ref) ref->GetGameObject().SetActive(false);
        });
}

}  // namespace Velmora::Game

/*
 * Fills the level report with the run's figures, animates the challenge progress and pays the
 * run's coins out through one of two claims. Inject comes first, then InitWithData stores the coin
 * amount that both claims read later, and OnShow starts the ad listening and the tweens. A plain
 * press goes straight to PlayClaim, while a rewarded press asks the host for a video and reaches
 * PlayClaim only through the reward callback. Both paths end in CompleteClaim, which credits the
 * profile before it hides the popup. The shared `_choice` rules on each press and reward, so those
 * handlers must ask it before they act.
 */
#include "game/ui/level_report_popup_view.h"

#include "game/ads/iad_manager.h"
#include "game/config/iab_manager.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager_extension.h"
#include "game/telemetry/ilog_manager_extension.h"
#include "game/ui/coin_animation_ui_entity.h"
#include "game/ui/game_view.h"
#include "game/ui/ilevel_report_host.h"
#include "platform/math/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/lifetime_anchor.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/rect_transform.h"
#include "utils/coin_helper.h"
#include "utils/saturating_math.h"
#include "utils/time_helper.h"
#include "utils/text_format.h"

#include <cmath>

namespace Velmora::Game {

namespace {

std::string Format(std::string_view format, const std::string& value) { return Utils::TextFormat::Format(format, value); }

// Takes 64 bits so the 32-bit figures widen into it: a multiplier of 3 in "CLAIM x{0}" gives
// "CLAIM x3".
std::string Format(std::string_view format, int64_t value) { return Format(format, std::to_string(value)); }

// Halves go to the even neighbour, as everywhere in the game.
int64_t Nearest(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

// An unbound reference is skipped, here and in SetText, so a template may leave out a panel or a
// label.
void SetActive(const Platform::Ref<Platform::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void SetText(const Platform::Ref<Platform::TextLabel>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

void LevelReportPopupView::Describe(Platform::Fields<LevelReportPopupView>& f) {
    using V = LevelReportPopupView;
    // The first two members are inherited rather than declared in this class; the rest are the
    // popup's own designer references.
    f.Field("_enableSafeArea", &V::_enableSafeArea)
        .Field("_updateEveryFrame", &V::_updateEveryFrame)
        .Field("_progressionPanelGo", &V::_progressionPanelGo)
        .Field("_tokenAmountTMP", &V::_tokenAmountTMP)
        .Field("_incomeMultiplierTMP", &V::_incomeMultiplierTMP)
        .Field("_slotMultiplierTMP", &V::_slotMultiplierTMP)
        .Field("_progressionTMP", &V::_progressionTMP)
        .Field("_progressionBarImage", &V::_progressionBarImage)
        .Field("_progressionIconImage", &V::_progressionIconImage)
        .Field("_claimWithRewardedCoinAnimationUIEntity", &V::_claimWithRewardedCoinAnimationUIEntity)
        .Field("_claimCoinAnimationUIEntity", &V::_claimCoinAnimationUIEntity)
        .Field("_claimWithRewardedButtonTMP", &V::_claimWithRewardedButtonTMP)
        .Field("_claimButtonTMP", &V::_claimButtonTMP)
        .Field("_claimWithRewardedButtonHintTransform", &V::_claimWithRewardedButtonHintTransform)
        .Field("_claimWithRewardedButtonHintTMP", &V::_claimWithRewardedButtonHintTMP)
        .Field("_claimWithRewardedButton", &V::_claimWithRewardedButton)
        .Field("_claimButton", &V::_claimButton)
        .Field("_loadingIconGo", &V::_loadingIconGo)
        .Field("_readyIconGo", &V::_readyIconGo);
}

void LevelReportPopupView::Inject(const Platform::Container& container) {
    BasePopupView::Inject(container);
    // The popup keeps plain pointers to the resolved services and never deletes them. The other
    // methods use them without null checks, so Inject has to run before any of those.
    _mediator = &container.Resolve<ILevelReportHost>();
    _preferencesManager = &container.Resolve<IHyperCasualPreferencesManager>();
    _remoteConfigManager = &container.Resolve<IGameRemoteConfigManager>();
    _analyticsManagers = container.ResolveAll<IHyperCasualAnalyticsManager>();
    _logManagers = container.ResolveAll<ILogManager>();
    _adManager = &container.Resolve<IAdManager>();
    _abManager = &container.Resolve<IABManager>();
}

void LevelReportPopupView::Awake() {
    BasePopupView::Awake();
    // The handlers capture `this`, so their handles are kept for OnDestroy to take exactly these
    // two off again.
    if (_claimButton) _claimClick = _claimButton->OnClick.Add([this] { OnClaimButtonClicked(); });
    if (_claimWithRewardedButton)
        _claimWithRewardedClick = _claimWithRewardedButton->OnClick.Add([this] { OnClaimWithRewardedButtonClicked(); });
}

void LevelReportPopupView::OnDestroy() {
    // Covers a popup destroyed while still listening; after OnHide or OnDispose the flag makes
    // this call do nothing.
    RemoveListener();
    if (_claimButton) _claimButton->OnClick.Remove(_claimClick);
    if (_claimWithRewardedButton) _claimWithRewardedButton->OnClick.Remove(_claimWithRewardedClick);
    BasePopupView::OnDestroy();
}

void LevelReportPopupView::OnInit() {
    // Nothing can be claimed before the plain claim's reveal, whatever the template says.
    _choice.DisableButtons();
}

void LevelReportPopupView::InitWithData(int64_t collectedCoins, int32_t tokenAmount, int32_t slotMultiplier) {
    int32_t offerId = -1;
    // The remote switch is tested first, so the host is not searched for an offer while offers are
    // turned off.
    if (_remoteConfigManager->ShowChallengeOffers() && _mediator->FindNextLockedChallengeOffer(offerId)) {
        SetActive(_progressionPanelGo, true);
        if (_progressionIconImage) _progressionIconImage->SetSprite(_mediator->ChallengeOfferIconPath(offerId));
    } else {
        SetActive(_progressionPanelGo, false);
        CloseProgressionGap();
    }

    // Kept unmultiplied: the plain claim pays it as it is, and the rewarded claim multiplies it
    // when the reward arrives.
    _collectedCoins = collectedCoins;
    SetText(_tokenAmountTMP, Format(IconTextFormat, tokenAmount));
    SetText(_incomeMultiplierTMP, Format(IconTextFormat, _preferencesManager->Income()));
    SetText(_slotMultiplierTMP, Format(IconTextFormat, slotMultiplier));

    // The controller has already added this level's share, so the bar starts one share back.
    const float previous =
        _preferencesManager->ChallengeOfferProgressionRatio() - _remoteConfigManager->ChallengeOfferProgressionPercentage();
    // With a ratio of 0.6 and a share of 0.2, `previous` is 0.4: the label reads "%40" and the bar
    // is filled to 0.4.
    SetText(_progressionTMP, Format(ProgressionTextFormat, Platform::Math::RoundToInt(previous * 100)));
    if (_progressionBarImage) _progressionBarImage->SetFillAmount(previous);

    const int32_t multiplier = _remoteConfigManager->LevelReportRewardedMultiplier();
    SetText(_claimButtonTMP, Format(ClaimButtonTextFormat, Utils::CoinHelper::ToCoinString(collectedCoins)));
    // Shows the whole payout, not the extra part: 150 coins at a multiplier of 3 are written as
    // 450. The product saturates, so a huge total cannot wrap round to a negative figure.
    SetText(_claimWithRewardedButtonTMP,
            Format(ClaimWithRewardedButtonTextFormat,
                   Utils::CoinHelper::ToCoinString(Utils::SaturatingMath::Multiply<int64_t>(multiplier, collectedCoins))));
    SetText(_claimWithRewardedButtonHintTMP, Format(ClaimWithRewardedButtonHintTextFormat, multiplier));
}

void LevelReportPopupView::CloseProgressionGap() {
    // Runs at most once per popup, since a second pass would shift the children and shrink the
    // panel again.
    if (_progressionGapClosed || !_progressionPanelGo) return;
    Platform::Transform& band = _progressionPanelGo->GetTransform();
    Platform::Transform* panel = band.Parent();
    const auto* bandRect = _progressionPanelGo->GetComponent<Platform::RectTransform>();
    auto* panelRect = panel ? panel->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
    if (!bandRect || !panelRect) return;
    // Set only after both rects are found, so a call that had to give up leaves the layout
    // untouched and a later one can still do the work.
    _progressionGapClosed = true;
    const float height = bandRect->SizeDelta().y;
    const float bandY = band.LocalPosition().y;
    // The panel shrinks about its centre: what stood above the band comes down half the
    // band's height, what stood below goes up as much. Children held to an edge of the
    // panel (its header) move with that edge by themselves.
    for (int i = 0; i < panel->ChildCount(); ++i) {
        Platform::Transform& child = panel->GetChild(i);
        if (&child == &band) continue;
        const auto* rect = child.GetGameObject().GetComponent<Platform::RectTransform>();
        // Only children anchored to the panel's centre are moved by hand, along with those that
        // have no RectTransform at all.
        if (rect && (rect->AnchorMin() != rect->AnchorMax() || rect->AnchorMin() != Platform::Vector2{0.5f, 0.5f})) continue;
        Platform::Vector3 at = child.LocalPosition();
        // With a band 100 high at y 0, a child at 120 comes down to 70 and one at -80 goes up to
        // -30, so their distance drops from 200 to 100. A child level with the band counts as
        // below it.
        at.y += at.y > bandY ? -height * 0.5f : height * 0.5f;
        child.SetLocalPosition(at);
    }
    // Takes off the full height: a panel of 600 with a band of 100 becomes 500, and each edge
    // moves in by the same 50 as the children.
    panelRect->SetSizeDelta(panelRect->SizeDelta() - Platform::Vector2{0, height});
}

void LevelReportPopupView::OnShow() {
    // Showing the popup again without a hide in between must not register it twice, or each ad
    // event would be handled twice.
    if (!_isListening) {
        _adManager->AddRewardedVideoListener(*this);
        _isListening = true;
    }
    _choice.PlayHint(_tweens, *this);
    if (_remoteConfigManager->ShowChallengeOffers()) PlayProgressionAnimation();
    _choice.ShowRewardedVideoReadiness(_adManager->IsRewardedVideoReady());
    // The plain button stays away for two seconds and then grows back over a quarter of a second,
    // so the rewarded offer stands alone at first.
    _choice.RevealPlainButton(_tweens, *this, ClaimButtonRevealDelay, ClaimButtonRevealDuration);
}

void LevelReportPopupView::OnHide() { RemoveListener(); }

void LevelReportPopupView::OnDispose() {
    // The popup queue disposes without hiding when the scene goes: the ad manager must
    // not keep calling a popup that is about to be destroyed.
    RemoveListener();
    BasePopupView::OnDispose();
}

void LevelReportPopupView::RemoveListener() {
    if (!_isListening) return;
    // Cleared before the call, so a nested or repeated call returns at the check above.
    _isListening = false;
    _adManager->RemoveRewardedVideoListener(*this);
}

void LevelReportPopupView::PlayProgressionAnimation() {
    const float to = _preferencesManager->ChallengeOfferProgressionRatio();
    const float from = to - _remoteConfigManager->ChallengeOfferProgressionPercentage();
    // Puts the starting value on the icon, bar and label at once, because the tween does not touch
    // them until its one-second delay is over.
    ShowProgression(from);
    if (!_tweens) return;
    // Sequence and tween are both tied to the popup, since the step callback captures `this`.
    _tweens->Sequence(this)
        .AppendInterval(ProgressionDelay)
        .Append(_tweens->Float(from, to, ProgressionDuration, [this](float v) { ShowProgression(v); }, this)
                    .SetEase(Platform::Ease::OutCubic));
}

void LevelReportPopupView::ShowProgression(float value) {
    if (_progressionIconImage) _progressionIconImage->SetFillAmount(value);
    if (_progressionBarImage) _progressionBarImage->SetFillAmount(value);
    // The switch to the unlocked text comes at 0.99 rather than 1, which leaves room for float
    // error in a ratio built up from shares. A value of 0.98 gives "%98", and "%100" is never
    // written here.
    SetText(_progressionTMP, value < ProgressionUnlockedFrom
                                 ? Format(ProgressionTextFormat, Platform::Math::RoundToInt(value * 100))
                                 : std::string(ProgressionUnlockedText));
}

void LevelReportPopupView::OnClaimButtonClicked() {
    // Refused while a video is pending or once a choice is made, so a quick second press cannot
    // pay twice.
    if (!_choice.ChoosePlain()) return;
    PlayClaim(_claimCoinAnimationUIEntity.Get(), _collectedCoins);
    // The event carries 32 bits, so the amount is narrowed for it; the payout above keeps all 64.
    IHyperCasualAnalyticsManagerExtension::SendLevelEndClaimButtonClickedEvent(
        _analyticsManagers, LevelName(), Utils::SaturatingMath::Narrow<int32_t>(_collectedCoins));
}

void LevelReportPopupView::OnClaimWithRewardedButtonClicked() {
    // Marks the video as pending before the host is asked, so an ad callback that comes during
    // that call already finds the right state.
    if (!_choice.StartRewardedVideo()) return;
    const int32_t multiplier = _remoteConfigManager->LevelReportRewardedMultiplier();
    // Sent on the press, before the outcome is known, so it counts requests for the video and not
    // rewards paid.
    IHyperCasualAnalyticsManagerExtension::SendLevelEndClaimWithRewardedVideoButtonClickedEvent(
        _analyticsManagers, LevelName(), multiplier,
        Utils::SaturatingMath::Narrow<int32_t>(Utils::SaturatingMath::Multiply<int64_t>(_collectedCoins, multiplier)));
    // `Ok` means only that the video is on screen; no coins are granted until
    // OnRewardedVideoRewardReceived.
    const RewardedVideoResult result = _mediator->ShouldShowRewardedVideo();
    const bool shown = result == RewardedVideoResult::Ok;
    ILogManagerExtension::Log(_logManagers, std::string("ShouldShowRewardedVideo: ") + std::string(ToString(result)));
    // Nothing was shown, so no close event can be counted on to bring the plain claim back.
    if (!shown) GiveBackPlainClaim();
}

void LevelReportPopupView::OnRewardedVideoRewardReceived(const std::string&, const Platform::AdReward&,
                                                         const Platform::AdInfo&) {
    // Turns away a second reward, or one that comes after the plain claim. The ad's own reward
    // data is ignored: the amount comes from the run's coins, so 120 coins at 3 grant 360.
    if (!_choice.TakeReward()) return;
    _preferencesManager->UpdateLastAdTime(Utils::TimeHelper::TotalSeconds(Utils::TimeHelper::Now()));
    const int64_t granted =
        Utils::SaturatingMath::Multiply<int64_t>(_collectedCoins, _remoteConfigManager->LevelReportRewardedMultiplier());
    PlayClaim(_claimWithRewardedCoinAnimationUIEntity.Get(), granted);
}

void LevelReportPopupView::OnRewardedVideoLoaded(const std::string&) {
    if (_choice.IsWatchedBefore()) return;
    _choice.ShowRewardedVideoReadiness(_adManager->IsRewardedVideoReady());
    // The hint restarts only while the choice is open, and one already bouncing is left to run on.
    if (!_choice.IsDecided() && !_choice.IsHintPlaying()) _choice.PlayHint(_tweens, *this);
}

void LevelReportPopupView::OnRewardedVideoFailed(const std::string&, const std::string&) {
    // Comes before the readiness update because the rewarded button opens only when no video is
    // pending.
    GiveBackPlainClaim();
    _choice.ShowRewardedVideoReadiness(_adManager->IsRewardedVideoReady());
}

void LevelReportPopupView::GiveBackPlainClaim() { _choice.GiveBackPlain(_adManager->IsRewardedVideoReady()); }

void LevelReportPopupView::OnRewardedVideoPlayFailed(const std::string&, const std::string&) { GiveBackPlainClaim(); }

// A close can follow a paid video as well as an abandoned one; no check is made here, so telling
// them apart is left to `_choice`.
void LevelReportPopupView::OnRewardedVideoClosed(const std::string&) { GiveBackPlainClaim(); }

void LevelReportPopupView::PlayClaim(CoinAnimationUIEntity* effect, int64_t granted) {
    GameView& gameView = _mediator->GetGameView();
    // The balance before the grant. The profile is credited only in CompleteClaim, so the counter
    // shows this plus the effect's running value: 500 coins with the effect at 180 read 680.
    const int64_t current = _preferencesManager->Coins();
    // Held as a Ref and tested on each update, since the view may go while the coins are still
    // flying.
    Platform::Ref<GameView> view(gameView);
    const auto onUpdated = [view, current](float v) {
        if (view) view->UpdateCoinsManually(Utils::SaturatingMath::Add(current, Nearest(v)));
    };
    const auto onComplete = [this, granted] { CompleteClaim(granted); };
    // The coin effect counts in 32 bits, as the analytics do.
    const auto max = Utils::SaturatingMath::Narrow<int32_t>(granted);
    // With no effect bound the claim completes at once, so a missing animation never costs the
    // player the coins.
    if (effect)
        effect->PlayAnimation(CoinAnimationAmount, 0, max, gameView.CoinAnimationTargetScreenPoint(), onUpdated, onComplete);
    else
        onComplete();
}

void LevelReportPopupView::CompleteClaim(int64_t granted) {
    // Credits the full 64-bit amount, whatever narrowed figure the effect counted to.
    _preferencesManager->IncreaseCoins(granted);
    _mediator->GetGameView().UpdateCoins();
    // Any option but Home is taken as LevelEnd, the default: a value the game does not
    // know must never leave the player on the report.
    switch (_abManager->UpgradeOption()) {
        case UpgradeOption::Home: {
            // Copied to locals because Hide may end the popup; the delayed call then captures the
            // host and not `this`.
            ILevelReportHost* host = _mediator;
            Platform::TweenSystem* tweens = _tweens;
            Hide();
            // Started after the popup is gone, so its disposal cannot cancel it; it is
            // tied to the controller, so a scene that goes first takes it along.
            auto* anchor = const_cast<Platform::LifetimeAnchor*>(&host->TweenTarget());
            // Without a tween system the pause is dropped and the game continues at once.
            if (tweens)
                tweens->DelayedCall(ContinueDelay, [host] { host->AfterContinueButtonClicked(); }, anchor);
            else
                host->AfterContinueButtonClicked();
            break;
        }
        case UpgradeOption::LevelEnd:
        default:
            // Only hides the popup; no continue call is made on this path.
            Hide();
            break;
    }
}

// Analytics gets the level's number as its name, so level 12 is reported as "12".
std::string LevelReportPopupView::LevelName() const { return std::to_string(_mediator->LevelIndex()); }

}  // namespace Velmora::Game

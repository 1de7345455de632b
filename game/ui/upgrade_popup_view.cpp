/*
 * Connects three upgrade buttons, a continue button and the rewarded-video events to an
 * UpgradeShop, which holds the purchase logic. OnInit hands the buttons to the shop and subscribes
 * to them, and OnShow starts listening for video events and refreshes the buttons. Presses go to
 * the shop with the matching item; a reward goes there too, while the other video events only
 * refresh the buttons. Hiding, disposing and destroying can each trigger cleanup, so two flags
 * make sure that it is done once.
 */
#include "game/ui/upgrade_popup_view.h"

#include "game/ads/iad_manager.h"
#include "game/ui/igame_screens_host.h"
#include "platform/scene/lifetime_anchor.h"
#include "platform/tween/tween_system.h"

namespace Velmora::Game {

void UpgradePopupView::Describe(Platform::Fields<UpgradePopupView>& f) {
    using V = UpgradePopupView;
    f.Field("_enableSafeArea", &V::_enableSafeArea)
        .Field("_updateEveryFrame", &V::_updateEveryFrame)
        .Field("_luckUIEntity", &V::_luckUIEntity)
        .Field("_tokenUIEntity", &V::_tokenUIEntity)
        .Field("_incomeUIEntity", &V::_incomeUIEntity)
        .Field("_continueButton", &V::_continueButton);
}

void UpgradePopupView::Inject(const Platform::Container& container) {
    BasePopupView::Inject(container);
    _adManager = &container.Resolve<IAdManager>();
    _mediator = &container.Resolve<IGameScreensHost>();
    // The shop resolves its services from the same container. This must come before the first
    // OnShow, which refreshes the buttons through the shop.
    _shop.Inject(container);
}

void UpgradePopupView::Awake() {
    BasePopupView::Awake();
    if (_continueButton) _continueClick = _continueButton->OnClick.Add([this] { OnContinueButtonClicked(); });
}

void UpgradePopupView::OnDestroy() {
    RemoveListener();
    Unsubscribe();
    if (_continueButton) _continueButton->OnClick.Remove(_continueClick);
    BasePopupView::OnDestroy();
}

void UpgradePopupView::OnInit() {
    // Done on each call, even when the handlers are already attached and the rest is skipped.
    _shop.SetButtons(_luckUIEntity, _tokenUIEntity, _incomeUIEntity);
    // A second subscription would make one press buy twice.
    if (_isSubscribed) return;
    _isSubscribed = true;
    if (_luckUIEntity)
        _luckClick = _luckUIEntity->OnUpgradeButtonClicked.Add(this, &UpgradePopupView::OnLuckUpgradeButtonClicked);
    if (_tokenUIEntity)
        _tokenClick = _tokenUIEntity->OnUpgradeButtonClicked.Add(this, &UpgradePopupView::OnTokenUpgradeButtonClicked);
    if (_incomeUIEntity)
        _incomeClick =
            _incomeUIEntity->OnUpgradeButtonClicked.Add(this, &UpgradePopupView::OnIncomeUpgradeButtonClicked);
}

void UpgradePopupView::OnShow() {
    if (!_isListening) {
        _adManager->AddRewardedVideoListener(*this);
        _isListening = true;
    }
    // Cleared before the refresh, because the buttons read this flag when they decide whether a
    // video may be offered.
    UpgradeButtonUIEntity::IsUpgradedThisRound = false;
    UpdateUpgradeButtonsState(false);
}

void UpgradePopupView::OnHide() { RemoveListener(); }

void UpgradePopupView::OnDispose() {
    // The popup queue disposes without hiding when the scene goes.
    RemoveListener();
    BasePopupView::OnDispose();
    Unsubscribe();
}

// Called on hide, dispose and destroy; the first call clears the flag and the later ones return at
// once.
void UpgradePopupView::RemoveListener() {
    if (!_isListening) return;
    _isListening = false;
    _adManager->RemoveRewardedVideoListener(*this);
}

// Reached from both OnDispose and OnDestroy. The button references are tested again, since a
// button may have gone before the popup.
void UpgradePopupView::Unsubscribe() {
    if (!_isSubscribed) return;
    _isSubscribed = false;
    if (_luckUIEntity) _luckUIEntity->OnUpgradeButtonClicked.Remove(_luckClick);
    if (_tokenUIEntity) _tokenUIEntity->OnUpgradeButtonClicked.Remove(_tokenClick);
    if (_incomeUIEntity) _incomeUIEntity->OnUpgradeButtonClicked.Remove(_incomeClick);
}

void UpgradePopupView::OnLuckUpgradeButtonClicked(ButtonType type) {
    _shop.OnUpgradeButtonClicked(UpgradeItem::Luck, type);
}
void UpgradePopupView::OnTokenUpgradeButtonClicked(ButtonType type) {
    _shop.OnUpgradeButtonClicked(UpgradeItem::Token, type);
}
void UpgradePopupView::OnIncomeUpgradeButtonClicked(ButtonType type) {
    _shop.OnUpgradeButtonClicked(UpgradeItem::Income, type);
}

// The event does not say which upgrade was asked for; the shop remembers the item from the press
// that requested the video.
void UpgradePopupView::OnRewardedVideoRewardReceived(const std::string&, const Platform::AdReward&,
                                                     const Platform::AdInfo&) {
    _shop.OnRewardedVideoRewardReceived();
}
// Passing true forces coin mode: after a failed, expired or closed video the buttons show an
// enabled or disabled coin price and no video offer.
void UpgradePopupView::OnRewardedVideoFailed(const std::string&, const std::string&) { UpdateUpgradeButtonsState(true); }
void UpgradePopupView::OnRewardedVideoExpired(const std::string&) { UpdateUpgradeButtonsState(true); }
void UpgradePopupView::OnRewardedVideoPlayFailed(const std::string&, const std::string&) {
    UpdateUpgradeButtonsState(true);
}
void UpgradePopupView::OnRewardedVideoClosed(const std::string&) { UpdateUpgradeButtonsState(true); }

void UpgradePopupView::OnContinueButtonClicked() {
    // A second press while the popup goes would reload the scene twice.
    if (_isContinued) return;
    // Not cleared again in this class, so one popup instance continues at most once.
    _isContinued = true;
    // Copied to locals before Hide, which may dispose of the popup; the code after it reads no
    // member of the object.
    IGameScreensHost* host = _mediator;
    Platform::TweenSystem* tweens = _tweens;
    Hide();
    // Started after the popup is gone, so its disposal cannot cancel it; it is tied to
    // the controller, so a scene that goes first takes it along.
    auto* anchor = const_cast<Platform::LifetimeAnchor*>(&host->TweenTarget());
    // With a tween system the host is told 0.3 s later, without one at once.
    if (tweens)
        tweens->DelayedCall(ContinueDelay, [host] { host->AfterContinueButtonClicked(); }, anchor);
    else
        host->AfterContinueButtonClicked();
}

}  // namespace Velmora::Game

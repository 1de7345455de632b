/*
 * Chooses the widgets for the current upgrade option, passes upgrade clicks and ad callbacks on to
 * the shop, and opens the settings and offer popups. OnInit subscribes to the upgrade buttons and
 * the ad manager only under the Home option; OnHide and OnDestroy both undo this, and a flag lets
 * either come first. The settings and offer buttons are connected for longer, from Awake to
 * OnDestroy. Inject has to run before OnInit, which uses the resolved services unchecked.
 */
#include "game/ui/home_view.h"

#include "core/popup_controller.h"
#include "game/ads/iad_manager.h"
#include "game/config/iab_manager.h"
#include "game/levels/challenge_offer.h"
#include "game/ui/challenge_offer_popup_view.h"
#include "game/ui/igame_screens_host.h"
#include "platform/assets/asset_database.h"
#include "platform/scene/game_object.h"

namespace Velmora::Game {

namespace {

// Widgets are optional here: an unset reference is skipped, so a scene may leave some of them out.
void SetActive(const Platform::Ref<Platform::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void SetActive(const Platform::Ref<UpgradeButtonUIEntity>& button, bool active) {
    if (button) button->GetGameObject().SetActive(active);
}

}  // namespace

void HomeView::Describe(Platform::Fields<HomeView>& f) {
    f.Field("_enableSafeArea", &HomeView::_enableSafeArea)
        .Field("_updateEveryFrame", &HomeView::_updateEveryFrame)
        .Field("_drag0Go", &HomeView::_drag0Go)
        .Field("_drag1Go", &HomeView::_drag1Go)
        .Field("_luckUIEntity", &HomeView::_luckUIEntity)
        .Field("_tokenUIEntity", &HomeView::_tokenUIEntity)
        .Field("_incomeUIEntity", &HomeView::_incomeUIEntity)
        .Field("_settingsButton", &HomeView::_settingsButton)
        .Field("_showButton", &HomeView::_showButton);
}

void HomeView::Inject(const Platform::Container& container) {
    BaseView::Inject(container);
    _abManager = &container.Resolve<IABManager>();
    _adManager = &container.Resolve<IAdManager>();
    _mediator = &container.Resolve<IGameScreensHost>();
    _assets = &container.Resolve<Platform::AssetDatabase>();
    _shop.Inject(container);
}

void HomeView::Awake() {
    BaseView::Awake();
    // The lambdas hold a plain pointer to this view, so the handles are kept for OnDestroy to
    // disconnect them.
    if (_settingsButton) _settingsClick = _settingsButton->OnClick.Add([this] { OnSettingsButtonClicked(); });
    if (_showButton) _showClick = _showButton->OnClick.Add([this] { OnShowButtonClicked(); });
}

void HomeView::OnDestroy() {
    // A scene that goes before its level started never hid us: the application's ad
    // manager must not keep calling a destroyed view.
    Unsubscribe();
    if (_settingsButton) _settingsButton->OnClick.Remove(_settingsClick);
    if (_showButton) _showButton->OnClick.Remove(_showClick);
    BaseView::OnDestroy();
}

void HomeView::OnInit() {
    // The two drag objects are alternatives: Home shows _drag0Go with the three upgrade buttons,
    // and any other option shows _drag1Go without them.
    const bool home = _abManager->UpgradeOption() == UpgradeOption::Home;
    SetActive(_drag0Go, home);
    SetActive(_drag1Go, !home);
    SetActive(_luckUIEntity, home);
    SetActive(_tokenUIEntity, home);
    SetActive(_incomeUIEntity, home);
    // The button opens only an offer that exists; a level without one shows no button.
    if (_showButton) _showButton->GetGameObject().SetActive(!CurrentChallengeOfferPath().empty());
    if (!home) return;
    // The shop gets its buttons before clicks are subscribed and before the state is refreshed, so
    // neither can find it without them.
    _shop.SetButtons(_luckUIEntity, _tokenUIEntity, _incomeUIEntity);
    Subscribe();
    // The flag belongs to the class, not to one button, so it would carry over from the round
    // before if it were not cleared here.
    UpgradeButtonUIEntity::IsUpgradedThisRound = false;
    UpdateUpgradeButtonsState(false);
}

void HomeView::OnHide() {
    if (_abManager->UpgradeOption() == UpgradeOption::Home) Unsubscribe();
}

void HomeView::Subscribe() {
    // A second call must do nothing: it would add each handler again and overwrite the first
    // handles, which could then no longer be removed.
    if (_isListening) return;
    _isListening = true;
    if (_luckUIEntity) _luckClick = _luckUIEntity->OnUpgradeButtonClicked.Add(this, &HomeView::OnLuckUpgradeButtonClicked);
    if (_tokenUIEntity)
        _tokenClick = _tokenUIEntity->OnUpgradeButtonClicked.Add(this, &HomeView::OnTokenUpgradeButtonClicked);
    if (_incomeUIEntity)
        _incomeClick = _incomeUIEntity->OnUpgradeButtonClicked.Add(this, &HomeView::OnIncomeUpgradeButtonClicked);
    _adManager->AddRewardedVideoListener(*this);
}

void HomeView::Unsubscribe() {
    if (!_isListening) return;
    _isListening = false;
    _adManager->RemoveRewardedVideoListener(*this);
    if (_luckUIEntity) _luckUIEntity->OnUpgradeButtonClicked.Remove(_luckClick);
    if (_tokenUIEntity) _tokenUIEntity->OnUpgradeButtonClicked.Remove(_tokenClick);
    if (_incomeUIEntity) _incomeUIEntity->OnUpgradeButtonClicked.Remove(_incomeClick);
}

// Each handler only adds which upgrade was clicked; the button's type goes through unchanged.
void HomeView::OnLuckUpgradeButtonClicked(ButtonType type) { _shop.OnUpgradeButtonClicked(UpgradeItem::Luck, type); }
void HomeView::OnTokenUpgradeButtonClicked(ButtonType type) { _shop.OnUpgradeButtonClicked(UpgradeItem::Token, type); }
void HomeView::OnIncomeUpgradeButtonClicked(ButtonType type) {
    _shop.OnUpgradeButtonClicked(UpgradeItem::Income, type);
}

void HomeView::OnRewardedVideoRewardReceived(const std::string&, const Platform::AdReward&, const Platform::AdInfo&) {
    _shop.OnRewardedVideoRewardReceived();
}
// Failure, expiry, failed playback and closing all lead to the same refresh, with forceForCoin
// set, where OnInit passes false. The reward has its own callback and goes to the shop.
void HomeView::OnRewardedVideoFailed(const std::string&, const std::string&) { UpdateUpgradeButtonsState(true); }
void HomeView::OnRewardedVideoExpired(const std::string&) { UpdateUpgradeButtonsState(true); }
void HomeView::OnRewardedVideoPlayFailed(const std::string&, const std::string&) { UpdateUpgradeButtonsState(true); }
void HomeView::OnRewardedVideoClosed(const std::string&) { UpdateUpgradeButtonsState(true); }

void HomeView::OnSettingsButtonClicked() { Scene().GetPopupController().ShowPopupView(SettingsPopupViewName); }

std::string HomeView::CurrentChallengeOfferPath() const {
    std::string path = _mediator->ChallengeOfferPath(_mediator->LevelIndex());
    // A path in the table counts only if its asset exists too, so the button is not shown for a
    // record that cannot be loaded.
    if (path.empty() || !_assets->Exists(path)) return {};
    return path;
}

void HomeView::OnShowButtonClicked() {
    const int32_t id = _mediator->LevelIndex();
    const std::string path = CurrentChallengeOfferPath();
    // The path is looked up again at the click, not remembered from OnInit. If it is empty by now,
    // the button hides itself and no popup opens.
    if (path.empty()) {
        if (_showButton) _showButton->GetGameObject().SetActive(false);
        return;
    }
    const ChallengeOffer offer = ChallengeOffer::Load(*_assets, path);
    Scene().GetPopupController().ShowPopupView<ChallengeOfferPopupView>(
        ChallengeOfferPopupViewName, [id, &offer](ChallengeOfferPopupView& popup) { popup.InitWithData(id, offer); });
}

}  // namespace Velmora::Game

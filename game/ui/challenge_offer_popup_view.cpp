/*
 * Runs the popup that offers a challenge for a rewarded video or lets the player decline it.
 * Inject supplies the services, InitWithData fills in the offer and builds its preview, and OnShow
 * starts listening for video events. From then on _choice decides which click or reward still
 * counts, and the handlers here act only when it agrees. An accepted reward unlocks the offer and
 * queues its levels, a decline records a skip, and both end in Hide. The ad listener and the
 * preview are released on several ways out, so their cleanup can be repeated.
 */
#include "game/ui/challenge_offer_popup_view.h"

#include "game/ads/iad_manager.h"
#include "game/challenges/challenge_offer_composition_holder_entity.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager_extension.h"
#include "game/telemetry/ilog_manager_extension.h"
#include "game/ui/igame_screens_host.h"
#include "platform/assets/asset_database.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_element_rect.h"
#include "utils/time_helper.h"
#include "utils/text_format.h"

namespace Velmora::Game {

// Registers the template's fields under their member names. The first two are inherited from the
// base popup.
void ChallengeOfferPopupView::Describe(Platform::Fields<ChallengeOfferPopupView>& f) {
    using V = ChallengeOfferPopupView;
    f.Field("_enableSafeArea", &V::_enableSafeArea)
        .Field("_updateEveryFrame", &V::_updateEveryFrame)
        .Field("_challengeNameTMP", &V::_challengeNameTMP)
        .Field("_claimWithRewardedButton", &V::_claimWithRewardedButton)
        .Field("_loseItButton", &V::_loseItButton)
        .Field("_loadingIconGo", &V::_loadingIconGo)
        .Field("_readyIconGo", &V::_readyIconGo)
        .Field("_claimWithRewardedButtonHintTransform", &V::_claimWithRewardedButtonHintTransform)
        .Field("_previewCameraImage", &V::_previewCameraImage)
        .Field("_challengeIconImage", &V::_challengeIconImage);
}

// Has to run before InitWithData and OnShow, which use these pointers without a null check. Only
// the screen is optional.
void ChallengeOfferPopupView::Inject(const Platform::Container& container) {
    BasePopupView::Inject(container);
    _mediator = &container.Resolve<IGameScreensHost>();
    _preferencesManager = &container.Resolve<IHyperCasualPreferencesManager>();
    _remoteConfigManager = &container.Resolve<IGameRemoteConfigManager>();
    // The provider lists are taken once, here; whether a provider is ready is asked anew at each
    // report.
    _analyticsManagers = container.ResolveAll<IHyperCasualAnalyticsManager>();
    _logManagers = container.ResolveAll<ILogManager>();
    _adManager = &container.Resolve<IAdManager>();
    _assets = &container.Resolve<Platform::AssetDatabase>();
    _screenForPreview = container.TryResolve<Platform::Screen>();
}

// The click handles are kept because the lambdas capture this: OnDestroy uses them to remove
// exactly these listeners before the popup is gone.
void ChallengeOfferPopupView::Awake() {
    BasePopupView::Awake();
    if (_claimWithRewardedButton)
        _claimClick = _claimWithRewardedButton->OnClick.Add([this] { OnClaimWithRewardedButtonClicked(); });
    if (_loseItButton) _loseItClick = _loseItButton->OnClick.Add([this] { OnLoseItButtonClicked(); });
}

void ChallengeOfferPopupView::OnDestroy() {
    RemoveListener();
    DisposeComposition();
    if (_claimWithRewardedButton) _claimWithRewardedButton->OnClick.Remove(_claimClick);
    if (_loseItButton) _loseItButton->OnClick.Remove(_loseItClick);
    BasePopupView::OnDestroy();
}

void ChallengeOfferPopupView::OnInit() {
    // The player first sees only the video offer, whatever the template says.
    _choice.DisableButtons();
}

void ChallengeOfferPopupView::InitWithData(int32_t id, const ChallengeOffer& model) {
    _model = model;
    _challengeOfferId = id;
    LoadComposition(_model.CompositionPrefabPath());
    if (_challengeNameTMP) _challengeNameTMP->SetText(_model.Name());
}

void ChallengeOfferPopupView::LoadComposition(const std::string& path) {
    // Clears the previous preview first, so calling InitWithData again replaces it instead of
    // leaving two.
    DisposeComposition();
    ChallengeOfferCompositionHolderEntity* holder = _mediator->ChallengeCompositionHolder();
    // Offers may ship before their challenge does: the icon stands in for the preview.
    if (holder && !path.empty() && _assets->Exists(path)) {
        Platform::Camera* camera = holder->PreviewCamera();
        // The holder frames the composition for the shape of the window it is seen through.
        if (camera && _previewCameraImage && _screenForPreview) {
            const Platform::Rect rect = Platform::UiElementRect(_previewCameraImage->GetGameObject(), *_screenForPreview);
            // A window without area would give the camera a useless shape, so its size is then
            // left as it was. The size is set before the composition is loaded, because the holder
            // frames for it.
            if (rect.width > 0 && rect.height > 0) camera->SetScreenSize(rect.width, rect.height);
        }
        holder->LoadComposition(path);
        _holder = holder;
        _composition = holder->CompositionGo();
        if (_previewCameraImage) _previewCameraImage->SetCamera(camera);
    }
    if (_challengeIconImage) {
        _challengeIconImage->SetSprite(_model.IconPath());
        // Icon and preview exclude each other: the icon is on exactly when no composition was
        // built, be it for a missing holder, an empty path or an absent asset.
        _challengeIconImage->GetGameObject().SetActive(!_composition);
    }
}

// While the holder lives, it disposes of what it built; if it is gone but the composition is not,
// the object is destroyed directly. Clearing both references makes a second call harmless, which
// matters because OnDispose and OnDestroy both come here.
void ChallengeOfferPopupView::DisposeComposition() {
    if (ChallengeOfferCompositionHolderEntity* holder = _holder.Get(); holder && _composition)
        holder->DisposeComposition();
    else if (Platform::GameObject* composition = _composition.Get())
        Platform::Object::Destroy(composition);
    _composition = nullptr;
    _holder = nullptr;
    if (_previewCameraImage) _previewCameraImage->SetCamera(nullptr);
}

void ChallengeOfferPopupView::OnShow() {
    // The flag keeps a repeated show from registering the popup twice, which would deliver each
    // video event twice.
    if (!_isListening) {
        _adManager->AddRewardedVideoListener(*this);
        _isListening = true;
    }
    _choice.PlayHint(_tweens, *this);
    _choice.ShowRewardedVideoReadiness(_adManager->IsRewardedVideoReady());
    // The wait before the lose-it button appears comes from the remote config; the constant only
    // sets how long the reveal itself takes.
    _choice.RevealPlainButton(_tweens, *this, _remoteConfigManager->ChallengeOfferButtonInterval(), LoseItRevealDuration);
}

void ChallengeOfferPopupView::OnHide() { RemoveListener(); }

void ChallengeOfferPopupView::OnDispose() {
    // The popup queue disposes without hiding when the scene goes.
    RemoveListener();
    BasePopupView::OnDispose();
    DisposeComposition();
}

// Reached from OnHide, OnDispose and OnDestroy. The flag lets only the first call through, and
// also keeps a popup that was never shown from touching the ad manager.
void ChallengeOfferPopupView::RemoveListener() {
    if (!_isListening) return;
    _isListening = false;
    _adManager->RemoveRewardedVideoListener(*this);
}

void ChallengeOfferPopupView::OnClaimWithRewardedButtonClicked() {
    // When the choice refuses the start, nothing is reported and no video is requested.
    if (!_choice.StartRewardedVideo()) return;
    IHyperCasualAnalyticsManagerExtension::SendChallengeOfferClaimWithRewardedButtonClickedEvent(
        _analyticsManagers, LevelName(), _challengeOfferId);
    const RewardedVideoResult result = _mediator->ShouldShowRewardedVideo();
    ILogManagerExtension::Log(_logManagers, Utils::TextFormat::Format(RewardedVideoLogFormat, ToString(result)));
    // Without Ok there is no video to wait for, so the lose-it button is returned at once and not
    // left to a later video event.
    if (result != RewardedVideoResult::Ok) GiveBackLoseIt();
}

void ChallengeOfferPopupView::OnRewardedVideoRewardReceived(const std::string&, const Platform::AdReward&,
                                                            const Platform::AdInfo&) {
    // The choice has to accept the reward first; one that it rejects unlocks nothing and leaves
    // the popup open.
    if (!_choice.TakeReward()) return;
    _preferencesManager->UpdateLastAdTime(Utils::TimeHelper::TotalSeconds(Utils::TimeHelper::Now()));
    _preferencesManager->UnlockChallengeOffer(_challengeOfferId);
    // Each level of the offer enters both lists: with levels 4 and 9, both are waiting to be
    // played and both are marked as added.
    for (const int32_t levelId : _model.LevelIds()) {
        _preferencesManager->AddLevelIntoWaitingLevelList(levelId);
        _preferencesManager->AddLevelIntoAddedLevelList(levelId);
    }
    Hide();
}

void ChallengeOfferPopupView::OnLoseItButtonClicked() {
    if (!_choice.ChoosePlain()) return;
    IHyperCasualAnalyticsManagerExtension::SendChallengeOfferLoseItButtonClickedEvent(_analyticsManagers, LevelName(),
                                                                                      _challengeOfferId);
    _preferencesManager->SkipChallengeOffer(_challengeOfferId);
    // Counted after the skip above, so this offer is included. With five offers in the order,
    // three skipped and two unlocked make 5 >= 5 and the skipped list is emptied; with two skipped
    // and two unlocked it is kept.
    const size_t decided =
        _preferencesManager->SkippedChallengeOffers().size() + _preferencesManager->UnlockedChallengeOffers().size();
    // Every offer of the order turned down or taken: the turned-down ones come back.
    if (decided >= _remoteConfigManager->ChallengeOfferOrder().size()) _preferencesManager->CleanSkippedChallengeOffer();
    Hide();
}

// A video can finish loading while the popup is open. Once one has been watched this no longer
// matters; until then the readiness icons are refreshed, and the hint restarts only if nothing is
// decided, no video is awaited and no hint is playing.
void ChallengeOfferPopupView::OnRewardedVideoLoaded(const std::string&) {
    if (_choice.IsWatchedBefore()) return;
    _choice.ShowRewardedVideoReadiness(_adManager->IsRewardedVideoReady());
    if (!_choice.IsDecided() && !_choice.IsWaitingForRewardedVideo() && !_choice.IsHintPlaying())
        _choice.PlayHint(_tweens, *this);
}

void ChallengeOfferPopupView::OnRewardedVideoFailed(const std::string&, const std::string&) {
    GiveBackLoseIt();
    // Readiness is asked again rather than assumed false after the failure, so the icons follow
    // the ad manager's current answer.
    _choice.ShowRewardedVideoReadiness(_adManager->IsRewardedVideoReady());
}

void ChallengeOfferPopupView::GiveBackLoseIt() { _choice.GiveBackPlain(_adManager->IsRewardedVideoReady()); }

void ChallengeOfferPopupView::OnRewardedVideoPlayFailed(const std::string&, const std::string&) { GiveBackLoseIt(); }

// Called for every close, rewarded or not; what the button does then is left to the choice.
void ChallengeOfferPopupView::OnRewardedVideoClosed(const std::string&) { GiveBackLoseIt(); }

// The index becomes decimal text, for example 12 becomes "12", which
// QuillonAnalyticsManager::ParseLevelIndex reads back as 12.
std::string ChallengeOfferPopupView::LevelName() const { return std::to_string(_mediator->LevelIndex()); }

}  // namespace Velmora::Game

#pragma once
// The level controller: runs one level from the moment the level loader has placed it
// until the level report is on screen. It prepares the level, starts the run on the
// first touch, steers the runner, turns trigger contacts into changes of the chain,
// hands the finish to the slot machine, computes the run's coins and queues the
// end-of-level popups. Screens reach the game through it.
#include "game/audio/sound_effect.h"
#include "game/challenges/ichallenge_host.h"
#include "game/flow/base_game_scene_mediator.h"
#include "game/flow/policies/challenge_offer_policy.h"
#include "game/flow/policies/interstitial_policy.h"
#include "game/flow/policies/review_popup_policy.h"
#include "game/flow/policies/rewarded_video_policy.h"
#include "game/shared/game_scene_signals.h"
#include "game/shared/game_stage.h"
#include "game/shared/ilevel_controller.h"
#include "game/ui/igame_screens_host.h"
#include "game/ui/ilevel_report_host.h"
#include "platform/di/lifecycle.h"
#include "platform/scene/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Platform {
class AssetDatabase;
class PrefabInstantiator;
class Random;
class SceneSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class FinishBlockEntity;
class FeedbackEffectsEntity;
class GameScene;
class IABManager;
class IAudioManager;
class IAdManager;
class IDebugManager;
class IGameRemoteConfigManager;
class IHyperCasualAnalyticsManager;
class IHyperCasualPreferencesManager;
class ILogManager;
class INativeManager;
class ISceneManager;
class IVibrationManager;
class LevelLoaderSystem;
class PlatformEntity;

class GameSceneMediator : public BaseGameSceneMediator,
                          public ILevelController,
                          public Platform::IFixedTickable,
                          public ILevelReportHost,
                          public IGameScreensHost,
                          public IChallengeHost {
public:
    static constexpr float LevelFinishDelaySeconds = 1.25f;
    static constexpr int MaxStartingTokens = 10;
    static constexpr int MaxTokenTemplates = 100;
    static constexpr float PlatformShiftPerToken = 0.5f;
    // The machine, its win and the emoji stand taller than anything on the track: while
    // the wheels spin the camera rises, steps back and looks up at them.
    static constexpr Platform::Vector3 FinishFollowOffset{0, 10, -11.5f};
    static constexpr Platform::Vector3 FinishTrackedObjectOffset{0, 3.5f, 6};
    static constexpr float FinishCameraDuration = 1.0f;

    explicit GameSceneMediator(Platform::Container& container);
    ~GameSceneMediator() override;

    void Initialize() override;
    void Dispose() override;
    void OnFingerDown(const Platform::Finger& finger) override;
    void OnFingerUpdate(const Platform::Finger& finger) override;

    void OnLevelLoaded() override;
    void OnLevelStart() override;
    void OnLevelFinish() override;
    void OnLevelFail() override;
    void FixedTick() override;

    void OnObstacleTriggered(const ObstacleTriggeredSignal& signal);
    void OnTokenTriggered(const TokenTriggeredSignal& signal);
    void OnTokenGroupTriggered(const TokenGroupTriggeredSignal& signal);
    void OnLensTriggeredByToken(const LensTriggeredByTokenSignal& signal);
    void OnLensTriggeredByPlayer(const LensTriggeredByPlayerSignal& signal);
    void OnChallengeFinished(const ChallengeFinishedTrigger& signal);
    void OnFinishTriggeredByPlayer();
    void OnFinishTriggeredByToken(TokenEntity* token);

    void UpdatePlayerWithTokens() override;
    void UpdateValueTextAfterIncomeUpgrade() override;
    void AfterContinueButtonClicked() override;
    RewardedVideoResult ShouldShowRewardedVideo() override;
    bool FindNextLockedChallengeOffer(int32_t& id) override;
    InterstitialShowResult ShouldShowInterstitial();
    bool ShouldShowReviewPopup();
    bool ShouldShowChallengeOfferPopup();

    // The screens' questions.
    int32_t LevelIndex() const override;
    std::string ChallengeOfferIconPath(int32_t id) override;
    std::string ChallengeOfferPath(int32_t id) const override;
    ChallengeOfferCompositionHolderEntity* ChallengeCompositionHolder() override;
    GameView& GetGameView() override;
    const Platform::LifetimeAnchor& TweenTarget() const override { return BaseSceneMediator::TweenTarget(); }

    // What the challenges move: the runner and the camera rig.
    PlayerEntity* ChallengePlayer() const override;
    CameraTargetEntity* ChallengeCameraTarget() const override;
    VirtualCameraEntity* ChallengeVirtualCamera() const override;

    GameScene& Scene() const { return _scene; }
    IDebugManager& DebugManager() const { return _debugManager; }
    Game::LevelLoaderSystem& LevelLoaderSystem() const { return _levelLoaderSystem; }
    IHyperCasualPreferencesManager& PreferencesManager() const { return _preferencesManager; }
    IVibrationManager& VibrationManager() const { return _vibrationManager; }
    IGameRemoteConfigManager& RemoteConfigManager() const { return _remoteConfigManager; }
    IABManager& ABManager() const { return _abManager; }
    Platform::Container& Container() const { return _container; }

    GameStage Stage() const { return _gameStage; }
    int64_t CollectedCoins() const { return _collectedCoins; }
    FinishBlockEntity* Finish() const;

private:
    std::string LevelName() const;
    void Log(const std::string& line);
    void LightImpact();
    void PlaySound(SoundEffect effect);
    void OnSlotCompleted(int32_t multiplier);
    void ShowChallengeOfferPopupView(int32_t id, const std::string& recordPath);
    // The scene's pickup and knock-off bursts, found once; none in a scene without them.
    FeedbackEffectsEntity* Effects();

    // The scene's objects and services; the scene container outlives its mediator.
    Platform::Container& _container;
    GameScene& _scene;
    Platform::Ref<FeedbackEffectsEntity> _effects;
    std::vector<TokenEntity*> _offChain;  // reused when an obstacle breaks the chain
    bool _effectsLookedUp = false;
    IDebugManager& _debugManager;
    Game::LevelLoaderSystem& _levelLoaderSystem;
    std::vector<IHyperCasualAnalyticsManager*> _analyticsManagers;
    std::vector<ILogManager*> _logManagers;
    IHyperCasualPreferencesManager& _preferencesManager;
    IVibrationManager& _vibrationManager;
    IAudioManager* _audioManager;  // application-wide; absent only in containers built without sound
    INativeManager& _nativeManager;
    IAdManager& _adManager;
    ISceneManager& _sceneManager;
    IGameRemoteConfigManager& _remoteConfigManager;
    IABManager& _abManager;
    Platform::SceneSystem& _scenes;
    Platform::PrefabInstantiator& _prefabs;
    Platform::AssetDatabase& _assets;
    Platform::Random& _random;

    InterstitialPolicy _interstitialPolicy;
    RewardedVideoPolicy _rewardedVideoPolicy;
    ReviewPopupPolicy _reviewPopupPolicy;
    std::unique_ptr<ChallengeOfferPolicy> _challengeOfferPolicy;

    GameStage _gameStage = GameStage::Idle;
    int64_t _collectedCoins = 0;
    bool _finishWired = false;
    mutable Platform::Ref<FinishBlockEntity> _finish;  // what Finish() found, and on which platform
    mutable Platform::Ref<PlatformEntity> _finishPlatform;
    Platform::EventHandle _popupShownHandle = 0;
    Platform::Ref<BaseChallengeEntity> _soundedChallenge;  // the last challenge whose start was heard
};

}  // namespace Velmora::Game

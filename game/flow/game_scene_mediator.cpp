/*
 * Runs one play of a level, from its loading to the report. OnLevelLoaded prepares the track, the
 * runner's chips and the scene's lists, a finger touch starts the run, and from then on the fixed
 * tick moves the chain while trigger signals add and remove chips. At the finish the chips are
 * counted into the slot machine, whose multiplier gives the coins, and after a delay the popups
 * appear and the saved level goes up by one. _gameStage guards this path: input and trigger
 * handlers return at once in the wrong stage.
 */
#include "game/flow/game_scene_mediator.h"

#include "game/ads/iad_manager.h"
#include "game/audio/iaudio_manager.h"
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/lens_entity.h"
#include "game/config/iab_manager.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/debug/idebug_manager.h"
#include "game/finish/finish_block_entity.h"
#include "game/finish/slot_machine_weights.h"
#include "game/flow/game_scene.h"
#include "game/levels/challenge_offer.h"
#include "game/levels/level_loader_system.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/camera_target_entity.h"
#include "game/runner/feedback_effects_entity.h"
#include "game/runner/obstacle_entity.h"
#include "game/runner/platform_entity.h"
#include "game/runner/player_entity.h"
#include "game/runner/player_spline_entity.h"
#include "game/runner/token_entity.h"
#include "game/runner/token_group_entity.h"
#include "game/runner/virtual_camera_entity.h"
#include "game/shared/game_values.h"
#include "game/shared/inative_manager.h"
#include "game/shared/iscene_manager.h"
#include "game/shared/ivibration_manager.h"
#include "game/shared/scene_names.h"
#include "game/telemetry/ihyper_casual_analytics_manager_extension.h"
#include "game/telemetry/ilog_manager_extension.h"
#include "game/ui/challenge_offer_popup_view.h"
#include "game/ui/game_view.h"
#include "game/ui/home_view.h"
#include "game/ui/level_report_popup_view.h"
#include "game/ui/title_bar_view.h"
#include "platform/app/random.h"
#include "platform/assets/asset_database.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_system.h"
#include "platform/tween/tween_system.h"
#include "utils/random_helper.h"
#include "utils/saturating_math.h"

#include <algorithm>

namespace Velmora::Game {

namespace {
constexpr const char* LevelReportPopupViewName = "LevelReportPopupView";
constexpr const char* UpgradePopupViewName = "UpgradePopupView";
}  // namespace

// The audio manager is the one service fetched with TryResolve and may be null, so each use of it
// is checked. The three policies made here work on the managers resolved above them.
GameSceneMediator::GameSceneMediator(Platform::Container& container)
    : BaseGameSceneMediator(container),
      _container(container),
      _scene(container.Resolve<GameScene>()),
      _debugManager(container.Resolve<IDebugManager>()),
      _levelLoaderSystem(container.Resolve<Game::LevelLoaderSystem>()),
      _analyticsManagers(container.ResolveAll<IHyperCasualAnalyticsManager>()),
      _logManagers(container.ResolveAll<ILogManager>()),
      _preferencesManager(container.Resolve<IHyperCasualPreferencesManager>()),
      _vibrationManager(container.Resolve<IVibrationManager>()),
      _audioManager(container.TryResolve<IAudioManager>()),
      _nativeManager(container.Resolve<INativeManager>()),
      _adManager(container.Resolve<IAdManager>()),
      _sceneManager(container.Resolve<ISceneManager>()),
      _remoteConfigManager(container.Resolve<IGameRemoteConfigManager>()),
      _abManager(container.Resolve<IABManager>()),
      _scenes(container.Resolve<Platform::SceneSystem>()),
      _prefabs(container.Resolve<Platform::PrefabInstantiator>()),
      _assets(container.Resolve<Platform::AssetDatabase>()),
      _random(container.Resolve<Platform::Random>()),
      _interstitialPolicy(_adManager, _preferencesManager, _remoteConfigManager),
      _rewardedVideoPolicy(_adManager, _preferencesManager),
      _reviewPopupPolicy(_nativeManager, _preferencesManager) {}

GameSceneMediator::~GameSceneMediator() = default;

// Until this has run there is no offer policy, and the two methods that ask it answer false.
void GameSceneMediator::Initialize() {
    BaseGameSceneMediator::Initialize();
    // The offer table lives in the application container, so it outlives the policy.
    _challengeOfferPolicy = std::make_unique<ChallengeOfferPolicy>(
        _remoteConfigManager, _preferencesManager, _levelLoaderSystem.ChallengeOfferPathsById(),
        [this](int32_t id, const std::string& path) { ShowChallengeOfferPopupView(id, path); });
    // The handle is kept so that Dispose can take off exactly this handler, which captures this.
    _popupShownHandle = _scene.GetPopupController().PopupShown.Add([this] { PlaySound(SoundEffect::PopupOpen); });
}

void GameSceneMediator::Dispose() {
    BaseGameSceneMediator::Dispose();
    // A handle of 0 means nothing is subscribed, so a second Dispose removes nothing twice.
    if (_popupShownHandle) _scene.GetPopupController().PopupShown.Remove(_popupShownHandle);
    _popupShownHandle = 0;
    // The handlers are taken off only if OnLevelLoaded put them on and the finish block still
    // exists.
    if (FinishBlockEntity* finish = Finish(); finish && _finishWired) {
        finish->OnFinishTriggeredByPlayer().Remove(this, &GameSceneMediator::OnFinishTriggeredByPlayer);
        finish->OnFinishTriggeredByToken().Remove(this, &GameSceneMediator::OnFinishTriggeredByToken);
    }
    _finishWired = false;
}

// Starts from the scene's platform, so it gives null until OnLevelLoaded has set one. A search
// that found nothing is repeated at the next call, and callers must be ready for null.
FinishBlockEntity* GameSceneMediator::Finish() const {
    PlatformEntity* platform = _scene.PlatformEntity();
    if (!platform) return nullptr;
    // Every chip that reaches the finish asks: the search of the track is made again only
    // when the platform changed or the finish found is gone or no longer on it.
    FinishBlockEntity* finish = _finish.Get();
    if (!finish || _finishPlatform.Get() != platform || !finish->GetTransform().IsChildOf(platform->GetTransform())) {
        finish = platform->FinishBlockEntity<FinishBlockEntity>();
        _finish = finish;
        _finishPlatform = platform;
    }
    return finish;
}

std::string GameSceneMediator::LevelName() const { return std::to_string(_levelLoaderSystem.LevelIndex()); }

int32_t GameSceneMediator::LevelIndex() const {
    // The views ask while the scene starts, before the loader has chosen the level.
    const int32_t loaded = _levelLoaderSystem.LevelIndex();
    // With no level loaded yet and a saved index of 7 this gives 7; with a saved index of 0 it
    // gives 1. Once the loader reports 12, the saved index no longer matters.
    return loaded > 0 ? loaded : std::max(_preferencesManager.LevelIndex(), 1);
}

std::string GameSceneMediator::ChallengeOfferPath(int32_t id) const {
    return _levelLoaderSystem.ChallengeOfferPathsById().GetValue(id);
}

ChallengeOfferCompositionHolderEntity* GameSceneMediator::ChallengeCompositionHolder() {
    return Scene().ChallengeOfferCompositionHolderEntity();
}

void GameSceneMediator::Log(const std::string& line) { ILogManagerExtension::Log(_logManagers, line); }

void GameSceneMediator::LightImpact() { _vibrationManager.Impact(IVibrationManager::ImpactType::Light); }

void GameSceneMediator::PlaySound(SoundEffect effect) {
    if (_audioManager) _audioManager->Play(effect);
}

// The order matters. The platform must be set before Finish() is asked, groups must generate their
// chips before the scene's lists are gathered, and the runner's own starting chips come last so
// that they are not listed as loose.
void GameSceneMediator::OnLevelLoaded() {
    if (_audioManager) _audioManager->StartMusic();
    // A race that narrowed the steering may have been left half-way (the level was left or
    // restarted): every level starts with the whole track.
    GameValues::PlatformMinMax = GameValues::DefaultPlatformMinMax;
    _adManager.LoadBanner();
    _adManager.ShowBanner();
    _adManager.LoadInterstitial();
    // Called for its effect only; the answer is not needed here.
    ShouldShowReviewPopup();

    PlayerEntity* player = _scene.PlayerEntity();
    if (player) {
        player->SetSpeed(_remoteConfigManager.PlayerSpeed());
        // The value over the runner stays hidden until OnLevelStart turns it on.
        player->DisableValueText();
    }

    _scene.SetPlatformEntity(_scenes.FindObjectOfType<PlatformEntity>());
    // The same clamp is used in UpdatePlayerWithTokens, so the shift of the track matches the
    // number of chips the runner is filled up to. A negative saved count gives 0.
    const int startingTokens = std::clamp(_preferencesManager.Token(), 0, MaxStartingTokens);
    if (PlatformEntity* platform = _scene.PlatformEntity()) {
        // The platform's parent is moved, along +z and by one fixed step for each starting chip:
        // ten chips push the track ten steps away, leaving room for the longer chain. The shift is
        // added to the present position, so it must be applied only once to a loaded level.
        if (Platform::Transform* parent = platform->GetTransform().Parent())
            parent->SetLocalPosition(parent->LocalPosition() +
                                     Platform::Vector3{0, 0, 1} * (PlatformShiftPerToken * startingTokens));
        else
            Log("The level's platform '" + platform->GetGameObject().Name() + "' has no parent node to move");
    } else {
        Log("The level has no platform");
    }

    if (FinishBlockEntity* finish = Finish()) {
        finish->SetLogSink([this](const std::string& line) { Log(line); });
        finish->OnFinishTriggeredByPlayer().Add(this, &GameSceneMediator::OnFinishTriggeredByPlayer);
        finish->OnFinishTriggeredByToken().Add(this, &GameSceneMediator::OnFinishTriggeredByToken);
        // Remembered so that Dispose knows there are handlers to remove.
        _finishWired = true;
    }

    std::vector<TokenGroupEntity*> groups;
    _scenes.FindObjectsOfType(groups);
    for (TokenGroupEntity* group : groups)
        if (group->GenerateWhenLoad()) group->Generate(_levelLoaderSystem.TokenPrefabs(), group->Amount());

    // Past the configured levels the challenges show no bet tutorial.
    if (_levelLoaderSystem.LevelIndex() > _levelLoaderSystem.TotalLevelCount()) {
        std::vector<BaseChallengeEntity*> challenges;
        _scenes.FindObjectsOfType(challenges);
        for (BaseChallengeEntity* challenge : challenges) challenge->DisableAllocateTutorials();
    }

    std::vector<ObstacleEntity*> obstacles;
    _scenes.FindObjectsOfType(obstacles);
    _scene.SetObstacleEntities(obstacles);
    {
        // Unlike the searches above, these pass true to take in inactive objects as well, because
        // the scene's lists promise them to their readers.
        std::vector<BaseChallengeEntity*> challenges;
        _scenes.FindObjectsOfType(challenges, true);
        std::vector<TokenGroupEntity*> allGroups;
        _scenes.FindObjectsOfType(allGroups, true);
        std::vector<TokenEntity*> freeTokens;
        _scenes.FindObjectsOfType(freeTokens, true);
        // Chips in another state than Free are left out of the loose list. Those the runner loses
        // later are added through NoteTokensOffChain.
        std::erase_if(freeTokens, [](const TokenEntity* t) { return t->CurrentState() != TokenEntity::State::Free; });
        _scene.SetLevelEntities(challenges, allGroups, freeTokens);
    }

    UpdatePlayerWithTokens();
    if (TitleBarView* title = _scene.TitleBarView()) title->UpdateTitle(_levelLoaderSystem.TitleLevelNumber());
    IHyperCasualAnalyticsManagerExtension::SendLevelLoadedEvent(_analyticsManagers, LevelName());
}

// Fills the chain up to the saved number of chips and never shortens it: with 3 chips and a target
// of 5 it adds 2, and with 5 or more it adds none. Each new chip is made from a template picked at
// random.
void GameSceneMediator::UpdatePlayerWithTokens() {
    PlayerEntity* player = _scene.PlayerEntity();
    if (!player) return;
    const int target = std::clamp(_preferencesManager.Token(), 0, MaxStartingTokens);
    const auto& templates = _levelLoaderSystem.TokenPrefabs();
    // Only the first MaxTokenTemplates templates take part in the draw, however many the level
    // offers.
    const int k = std::clamp(static_cast<int>(templates.size()), 0, MaxTokenTemplates);
    if (player->TokenCount() < target && k == 0) {
        // Without a token template the chain could never be filled: say so, once.
        Log("No token templates: the runner starts without its tokens");
    }
    // The loop ends because each AddTokenEntity is expected to raise TokenCount. With k at 0 it is
    // not entered, so Range is not asked for an empty range.
    while (k > 0 && player->TokenCount() < target) {
        const int index = _random.Range(0, k);
        Platform::GameObject& go = _prefabs.Instantiate(templates[static_cast<size_t>(index)].Path(), _scene.GetGameObject().GetScene());
        TokenEntity* token = go.GetComponent<TokenEntity>();
        if (!token) {
            Log("Token template '" + templates[static_cast<size_t>(index)].Path() + "' has no TokenEntity");
            // The useless object is removed at once and the filling stops. Drawing again could go
            // on without end if no template had the component.
            Platform::Object::DestroyImmediate(&go);
            break;
        }
        player->AddTokenEntity(*token);
    }
    // Lays the chain along the spline straight away, since FixedTick does that only once the run
    // has started.
    if (PlayerSplineEntity* spline = _scene.PlayerSplineEntity()) player->UpdateTokenEntities(*spline);
}

// Switches the stage to Playing, which opens the fixed tick, the steering and the trigger
// handlers. The speed was already set when the level loaded; here the runner gets its direction.
void GameSceneMediator::OnLevelStart() {
    _gameStage = GameStage::Playing;
    PlayerEntity* player = _scene.PlayerEntity();
    if (player) player->EnableValueText();
    for (const auto& obstacle : _scene.ObstacleEntities())
        if (obstacle) obstacle->StartAnimations();
    if (player) player->SetMovementDirection({0, 0, 1});
    if (HomeView* home = _scene.HomeView()) home->Hide();
    IHyperCasualAnalyticsManagerExtension::SendLevelStartedEvent(_analyticsManagers, LevelName());
}

// The nodes are updated from the runner first, then the chain is laid along them, then the camera
// target follows. Laying the chain before the nodes would leave it one step behind the runner.
void GameSceneMediator::FixedTick() {
    if (_gameStage != GameStage::Playing) return;
    PlayerEntity* player = _scene.PlayerEntity();
    PlayerSplineEntity* spline = _scene.PlayerSplineEntity();
    if (!player || !spline) return;
    spline->UpdateNodes(*player);
    player->UpdateTokenEntities(*spline);
    if (CameraTargetEntity* target = _scene.CameraTargetEntity()) {
        // The body's position is preferred and the transform serves only a runner without a body.
        const float z = player->Rigidbody() ? player->Rigidbody()->Position().z : player->GetTransform().Position().z;
        // Only the distance along the track is passed on, so steering left and right does not move
        // the camera target sideways.
        target->Calibrate({0, 0, z});
    }
}

void GameSceneMediator::OnFingerDown(const Platform::Finger& finger) {
    // A touch that began on a button or another part of the interface must not start the run, nor
    // may a second touch start it again.
    if (finger.StartedOverGui || _gameStage != GameStage::Idle) return;
    OnLevelStart();
}

void GameSceneMediator::OnFingerUpdate(const Platform::Finger& finger) {
    if (_gameStage != GameStage::Playing) return;
    PlayerEntity* player = _scene.PlayerEntity();
    // The runner has a state of its own besides the stage, and steering is ignored while that
    // state is not Playing, even in the middle of a run.
    if (!player || player->CurrentState() != PlayerEntity::State::Playing) return;
    player->MoveHorizontally(PlayerEntity::HorizontalDeltaFromFinger(finger.ScaledDelta().x));
}

FeedbackEffectsEntity* GameSceneMediator::Effects() {
    // The flag is kept apart from the reference so that a scene without effects is searched once,
    // not at every hit. Callers check for null.
    if (!_effectsLookedUp) {
        _effectsLookedUp = true;
        _effects = _scene.GetGameObject().GetComponentInChildren<FeedbackEffectsEntity>();
    }
    return _effects.Get();
}

// With a chain of A, B, C, D and C hit, C and D leave it and are noted as loose in that order. If
// the chip is not in the chain, nothing is collected and the note has no effect.
void GameSceneMediator::OnObstacleTriggered(const ObstacleTriggeredSignal& signal) {
    if (_gameStage != GameStage::Playing || !signal.TokenEntity) return;
    if (FeedbackEffectsEntity* effects = Effects()) effects->PlayKnockOff(signal.TokenEntity->GetTransform().Position());
    if (PlayerEntity* player = _scene.PlayerEntity()) {
        // The chips from the one hit to the end of the chain leave it, in chain order.
        _offChain.clear();
        bool reached = false;
        for (int i = 0; i < player->TokenCount(); ++i) {
            TokenEntity* token = player->GetTokenEntity(i);
            reached = reached || token == signal.TokenEntity;
            if (reached) _offChain.push_back(token);
        }
        // The chips were gathered before this call, because afterwards the chain can no longer
        // tell which ones it let go.
        player->BreakTokenChain(*signal.TokenEntity);
        _scene.NoteTokensOffChain(_offChain);
    }
    LightImpact();
    PlaySound(SoundEffect::ChipKnockedOff);
}

void GameSceneMediator::OnTokenTriggered(const TokenTriggeredSignal& signal) {
    if (_gameStage != GameStage::Playing || !signal.TokenEntity) return;
    // The position is read before the chip joins the chain, so the effect plays where the chip was
    // picked up.
    if (FeedbackEffectsEntity* effects = Effects()) effects->PlayCollect(signal.TokenEntity->GetTransform().Position());
    if (PlayerEntity* player = _scene.PlayerEntity()) player->AddTokenEntity(*signal.TokenEntity);
    LightImpact();
    if (_audioManager) _audioManager->PlayChipCollected();
}

void GameSceneMediator::OnTokenGroupTriggered(const TokenGroupTriggeredSignal& signal) {
    if (_gameStage != GameStage::Playing || !signal.TokenGroupEntity) return;
    if (PlayerEntity* player = _scene.PlayerEntity()) {
        // Copied: handing a token to the chain may change the group's own list.
        const std::vector<Platform::Ref<TokenEntity>> tokens = signal.TokenGroupEntity->TokenEntities();
        // A reference may be empty if its chip has gone in the meantime.
        for (const auto& token : tokens)
            if (token) player->AddTokenEntity(*token);
    }
    if (FeedbackEffectsEntity* effects = Effects()) effects->PlayCollect(signal.TokenGroupEntity->GetTransform().Position());
    LightImpact();
    PlaySound(SoundEffect::GroupCollected);
}

void GameSceneMediator::OnLensTriggeredByToken(const LensTriggeredByTokenSignal& signal) {
    if (_gameStage != GameStage::Playing || !signal.ChallengeEntity || !signal.LensEntity || !signal.TokenEntity) return;
    // The bet is placed while the chip is still whole. It then leaves the chain, and only after
    // that is its object destroyed, so the runner is not left holding a destroyed chip.
    signal.ChallengeEntity->IncreaseBet(*signal.LensEntity, signal.TokenEntity);
    if (PlayerEntity* player = _scene.PlayerEntity()) player->RemoveTokenEntity(*signal.TokenEntity);
    Platform::Object::Destroy(&signal.TokenEntity->GetGameObject());
    LightImpact();
    PlaySound(SoundEffect::LensBet);
}

void GameSceneMediator::OnLensTriggeredByPlayer(const LensTriggeredByPlayerSignal& signal) {
    if (_gameStage != GameStage::Playing || !signal.ChallengeEntity) return;
    // Switched off before the challenge starts, so that touching another lens of it does not start
    // it again.
    signal.ChallengeEntity->DisableLensEntitiesTriggerColliders();
    // A challenge that takes bets again on the way (live bets) starts only once to the ear.
    if (_soundedChallenge.Get() != signal.ChallengeEntity) PlaySound(SoundEffect::ChallengeStart);
    _soundedChallenge = Platform::Ref<BaseChallengeEntity>(signal.ChallengeEntity);
    // The mediator passes itself, and the challenge can reach the runner and the cameras through
    // the three getters below.
    signal.ChallengeEntity->StartChallenge(*this);
    if (PlayerEntity* player = _scene.PlayerEntity()) player->UpdateValueText();
}

// These three return null when the scene has no such part.
PlayerEntity* GameSceneMediator::ChallengePlayer() const { return _scene.PlayerEntity(); }
CameraTargetEntity* GameSceneMediator::ChallengeCameraTarget() const { return _scene.CameraTargetEntity(); }
VirtualCameraEntity* GameSceneMediator::ChallengeVirtualCamera() const { return _scene.VirtualCameraEntity(); }

// Nothing raises it; it changes nothing (a challenge's stinger sounds with its result).
void GameSceneMediator::OnChallengeFinished(const ChallengeFinishedTrigger&) {}

// Moves one chip from the chain into the finish's count, which later decides the coins. Chips
// count only while the stage is Playing, so none is added once the runner has triggered the
// finish. The object is not destroyed here, as it still has to fly into the bucket.
void GameSceneMediator::OnFinishTriggeredByToken(TokenEntity* token) {
    if (_gameStage != GameStage::Playing || !token) return;
    FinishBlockEntity* finish = Finish();
    if (!finish) return;
    token->SetAsDestroyed();
    finish->SetTokenAmount(finish->TokenAmount() + 1);
    if (PlayerEntity* player = _scene.PlayerEntity()) player->RemoveTokenEntity(*token);
    // Without a bucket the chip is counted all the same and only the flight is left out.
    if (Platform::Transform* bucket = finish->CoinBucketTransform()) token->PlayMoveIntoSlotAnimation(bucket->Position());
    LightImpact();
}

void GameSceneMediator::OnFinishTriggeredByPlayer() {
    if (_gameStage != GameStage::Playing) return;
    // Set before anything else, so a repeated trigger returns at once and the offer progress and
    // the waiting list are not advanced twice.
    _gameStage = GameStage::Finished;
    if (_remoteConfigManager.ShowChallengeOffers())
        _preferencesManager.IncreaseChallengeOfferProgressionRatio(_remoteConfigManager.ChallengeOfferProgressionPercentage());
    // A waiting level is played once, offers on or off: with offers switched off later
    // it would otherwise come back at every start, forever.
    if (_levelLoaderSystem.IsLevelFromWaitingList()) _preferencesManager.RemoveFirstFromWaitingLevelList();
    // The chances come from the remote table. The remote flag and the saved luck are passed along
    // to decide how the upgrade bears on them.
    const auto weights = SlotMachineWeights::ForSpin(_remoteConfigManager.SlotMachineProbability(),
                                                     _remoteConfigManager.UseLuckUpgradeOnSlotMachine(),
                                                     _preferencesManager.Luck(), [this](const std::string& l) { Log(l); });
    if (PlayerEntity* player = _scene.PlayerEntity()) {
        // A target speed of zero with no duration and no delay stops the runner on the spot.
        player->UpdateSpeedWithAnimation({0, 0, 0}, 0, 0);
        // The chain has gone into the machine, which shows the run's value from here on:
        // a "$0" over the runner would only contradict it.
        player->DisableValueText();
    }
    if (TitleBarView* title = _scene.TitleBarView()) title->StepAside();
    if (VirtualCameraEntity* camera = _scene.VirtualCameraEntity()) {
        camera->UpdateFollowOffsetWithAnimation(FinishFollowOffset, FinishCameraDuration, 0);
        camera->UpdateTrackedObjectOffsetWithAnimation(FinishTrackedObjectOffset, FinishCameraDuration, 0);
    }
    FinishBlockEntity* finish = Finish();
    if (!finish) return;
    // The multiplier comes back through the callback, and the coins are worked out there.
    finish->StartSlot(weights, _remoteConfigManager.SlotMachineMultiplier(),
                      [this](int32_t multiplier) { OnSlotCompleted(multiplier); });
    // Reports the run's value before the multiplier: 12 chips at an income of 5 give 60. The
    // product is taken in 64 bits so that it cannot wrap before it is narrowed.
    IHyperCasualAnalyticsManagerExtension::SendLevelEndTotalCoinsEvent(
        _analyticsManagers, LevelName(),
        Utils::SaturatingMath::Narrow<int32_t>(int64_t{finish->TokenAmount()} * _preferencesManager.Income()));
}

// Lays out the won chips, works out the coins, starts the win effects and schedules the end of the
// level. The layout is only for show: the coins come from the chip count, so a missing template or
// node does not change them.
void GameSceneMediator::OnSlotCompleted(int32_t multiplier) {
    FinishBlockEntity* finish = Finish();
    if (!finish) return;
    const auto& templates = _levelLoaderSystem.TokenPrefabs();
    const int n = finish->TokenAmount();
    const auto& nodes = finish->SlotMachineResultTransforms();
    const int m = static_cast<int>(nodes.size());
    float h = 0;
    if (!templates.empty()) {
        // The height of the first template serves as the step for all layers, whichever templates
        // are drawn for the chips.
        h = TokenGroupEntity::TokenHeight(_assets, templates.front().Path());
        if (m > 0) {
            // Chips are dealt round the nodes and a new layer begins after each round. With 7
            // chips on 3 nodes, chips 0 to 2 lie at height 0, chips 3 to 5 at h, and chip 6 at 2h
            // on node 0.
            for (int i = 0; i < n; ++i) {
                Platform::Transform* node = nodes[static_cast<size_t>(i % m)].Get();
                if (!node) continue;
                const int layer = i / m;
                const auto& path = templates[static_cast<size_t>(_random.Range(0, static_cast<int>(templates.size())))].Path();
                Platform::GameObject& go = _prefabs.Instantiate(path, *node);
                // Pushes each chip 0.1 off the node's centre in a random direction, and together
                // with the random turn below this keeps the stacks from looking machine-made.
                const Platform::Vector2 c = Utils::RandomHelper::OnUnitCircle(_random);
                go.GetTransform().SetLocalPosition(Platform::Vector3{0, h * layer, 0} + Platform::Vector3{c.x, 0, c.y} * 0.1f);
                go.GetTransform().SetLocalEulerAngles({0, _random.Range(0.0f, 360.0f), 0});
            }
        } else if (n > 0) {
            Log("The finish has no slot result node: the won tokens are not laid out");
        }
    }
    // Multiplier and income can both be near the int limits (remote table, hand-edited
    // profile): the product stops at the largest balance instead of wrapping.
    _collectedCoins = Utils::SaturatingMath::Multiply(Utils::SaturatingMath::Multiply<int64_t>(multiplier, n),
                                                      int64_t{_preferencesManager.Income()});
    // Lowers the result root in proportion to the chip count before the move to the ground begins:
    // with h at 0.1 and 20 chips it goes down by 0.4. Without templates h is 0 and it stays where
    // it is.
    if (Platform::Transform* root = finish->SlotMachineResultRootTransform())
        root->SetLocalPosition(root->LocalPosition() + Platform::Vector3{0, -1, 0} * (h * static_cast<float>(n) / 5.0f));
    finish->MoveResultsToGroundWithAnimation(0);
    // Multiplier 3 with 12 chips and an income of 5 shows 180. OnLevelFinish hands the same field
    // to the report, so the two agree.
    finish->UpdateValueText(_collectedCoins);
    if (_audioManager) _audioManager->PlaySlotWin(multiplier);
    // A multiplier of 1 adds nothing to the run, so it gets the ordinary face and any other gets
    // the happy one.
    const ChallengeResultType mood = multiplier == 1 ? ChallengeResultType::Normal : ChallengeResultType::Happy;
    finish->PlayEmoji(_levelLoaderSystem.EmojiPrefabs().GetValue(mood), multiplier);
    // The win answers with the machine's confetti and sparkles.
    finish->PlayParticles();
    // Leaves time to see the result before the report covers it. _collectedCoins must be set by
    // then, as OnLevelFinish reads it.
    if (_tweens)
        _tweens->DelayedCall(LevelFinishDelaySeconds, [this] { OnLevelFinish(); }, TweenTarget());
}

// Asks for the report first, then for a challenge offer if one is due, then for the upgrade popup.
// The values for the report are copied into the callback, so it does not depend on the finish
// block still being there.
void GameSceneMediator::OnLevelFinish() {
    FinishBlockEntity* finish = Finish();
    const int32_t tokenAmount = finish ? finish->TokenAmount() : 0;
    const int32_t multiplier = finish ? finish->Multiplier() : 0;
    const int64_t coins = _collectedCoins;
    auto& popups = _scene.GetPopupController();
    popups.ShowPopupView<LevelReportPopupView>(LevelReportPopupViewName, [coins, tokenAmount, multiplier](LevelReportPopupView& v) {
        v.InitWithData(coins, tokenAmount, multiplier);
    });
    ShouldShowChallengeOfferPopup();
    // Like the report, anything but Home counts as LevelEnd, so the level always ends.
    if (_abManager.UpgradeOption() != UpgradeOption::Home) popups.ShowPopupView(UpgradePopupViewName);
    IHyperCasualAnalyticsManagerExtension::SendLevelFinishedEvent(_analyticsManagers, LevelName());
    // The event above takes its name from the loader's index, not from this saved one, so it names
    // the level just played. The addition stops at the largest int instead of wrapping to a
    // negative level.
    _preferencesManager.SetLevelIndex(Utils::SaturatingMath::Add(_preferencesManager.LevelIndex(), 1));
    _vibrationManager.Notification(IVibrationManager::NotificationType::Success);
}

void GameSceneMediator::OnLevelFail() {}

// The texts on the track depend on the income, so the groups must be told when it changes. The
// search leaves out inactive groups.
void GameSceneMediator::UpdateValueTextAfterIncomeUpgrade() {
    std::vector<TokenGroupEntity*> groups;
    _scenes.FindObjectsOfType(groups);
    for (TokenGroupEntity* group : groups) group->NotifyValueTextToUpdate();
}

void GameSceneMediator::AfterContinueButtonClicked() {
    // The answer is ignored: the next level is loaded whether or not an ad was shown.
    ShouldShowInterstitial();
    _sceneManager.LoadScene(SceneNames::GAME, Platform::LoadSceneMode::Single);
}

InterstitialShowResult GameSceneMediator::ShouldShowInterstitial() {
    // Passes the loader's index, the level just played, since the saved index has already been
    // raised when the player continues.
    return _interstitialPolicy.ShouldShowInterstitial(_levelLoaderSystem.LevelIndex());
}

RewardedVideoResult GameSceneMediator::ShouldShowRewardedVideo() { return _rewardedVideoPolicy.ShouldShowRewardedVideo(); }

bool GameSceneMediator::ShouldShowReviewPopup() {
    return _reviewPopupPolicy.ShouldShowReviewPopup(_levelLoaderSystem.LevelIndex());
}

bool GameSceneMediator::ShouldShowChallengeOfferPopup() {
    // The policy shows the popup itself, through the callback given to it in Initialize, and the
    // answer says how that went.
    return _challengeOfferPolicy && _challengeOfferPolicy->ShouldShowChallengeOfferPopup();
}

bool GameSceneMediator::FindNextLockedChallengeOffer(int32_t& id) {
    if (!_challengeOfferPolicy) {
        // The caller's id is set even on this path, so it does not keep an old value.
        id = -1;
        return false;
    }
    return _challengeOfferPolicy->FindNextLockedChallengeOffer(id);
}

// Gives an empty string when the id has no record or the record cannot be loaded. The failure is
// logged and not thrown, so one bad record does not stop the view that asks. The record is loaded
// anew at each call.
std::string GameSceneMediator::ChallengeOfferIconPath(int32_t id) {
    const std::string path = _levelLoaderSystem.ChallengeOfferPathsById().GetValue(id);
    if (path.empty()) return {};
    try {
        return ChallengeOffer::Load(_assets, path).IconPath();
    } catch (const std::exception& e) {
        Log(e.what());
        return {};
    }
}

// Returns a reference and so cannot report a missing view as null; it throws instead.
GameView& GameSceneMediator::GetGameView() {
    GameView* view = _scene.GameView();
    if (!view) throw std::runtime_error("The game scene has no GameView");
    return *view;
}

// The offer is captured by value because the local one ends with this method. Exceptions stop
// here: OnLevelFinish gets here by way of the policy, and its later steps, including raising the
// saved level, must still run when a record is broken.
void GameSceneMediator::ShowChallengeOfferPopupView(int32_t id, const std::string& recordPath) {
    try {
        const ChallengeOffer offer = ChallengeOffer::Load(_assets, recordPath);
        _scene.GetPopupController().ShowPopupView<ChallengeOfferPopupView>(
            ChallengeOfferPolicy::PopupViewName, [id, offer](ChallengeOfferPopupView& view) { view.InitWithData(id, offer); });
    } catch (const std::exception& e) {
        Log(std::string("Challenge offer ") + std::to_string(id) + " cannot be shown: " + e.what());
    }
}

}  // namespace Velmora::Game

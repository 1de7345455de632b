#include "game/flow/intro_scene_mediator.h"

#include "game/ads/iad_manager.h"
#include "game/flow/iscene_manager.h"
#include "game/flow/scene_names.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "platform/assets/asset_database.h"
#include "platform/tween/tween_system.h"
#include "utils/time_helper.h"

namespace Velmora::Game {

IntroSceneMediator::IntroSceneMediator(Platform::Container& container)
    : BaseSceneMediator(container.TryResolve<Platform::TweenSystem>()),
      _sceneManager(container.Resolve<ISceneManager>()),
      _adManager(container.Resolve<IAdManager>()),
      _preferences(container.Resolve<IHyperCasualPreferencesManager>()) {
    if (auto* assets = container.TryResolve<Platform::AssetDatabase>(); assets && assets->Exists("Settings/Boot")) {
        const auto& boot = assets->LoadJson("Settings/Boot");
        if (auto it = boot.find("IntroTimeoutSeconds"); it != boot.end()) {
            if (!it->is_number() || it->get<double>() <= 0)
                throw std::runtime_error("Settings/Boot: field 'IntroTimeoutSeconds' must be a positive number of seconds");
            _timeoutSeconds = it->get<float>();
        }
    }
}

void IntroSceneMediator::Initialize() {
    BaseSceneMediator::Initialize();
    if (_tweens) _tweens->DelayedCall(_timeoutSeconds, [this] { LoadGameScene(); }, Platform::Ref<Platform::Object>(
        const_cast<Platform::LifetimeAnchor*>(&TweenTarget())));
}

void IntroSceneMediator::OnQuillonServiceReady() {
    // The ad SDK may answer after this scene is gone; then there is nothing to do.
    Platform::Ref<Platform::Object> alive(const_cast<Platform::LifetimeAnchor*>(&TweenTarget()));
    _adManager.InitTesmarAdSDK([this, alive] {
        if (alive) LoadGameScene();
    });
    // Makes the first interstitial wait a full interval after start.
    _preferences.UpdateLastAdTime(Utils::TimeHelper::TotalSeconds(Utils::TimeHelper::Now()));
}

void IntroSceneMediator::LoadGameScene() {
    if (_gameSceneRequested) return;
    _gameSceneRequested = true;
    if (_tweens) _tweens->Kill(TweenTarget());
    _sceneManager.LoadScene(SceneNames::GAME, Platform::LoadSceneMode::Single);
}

}  // namespace Velmora::Game

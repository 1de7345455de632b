#include "game/flow/intro_scene_mediator.h"

#include "game/ads/iad_manager.h"
#include "game/shared/iscene_manager.h"
#include "game/shared/scene_names.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/field_codec.h"
#include "platform/tween/tween_system.h"

namespace Velmora::Game {

IntroSceneMediator::IntroSceneMediator(Platform::Container& container)
    : BaseSceneMediator(container.TryResolve<Platform::TweenSystem>()),
      _sceneManager(container.Resolve<ISceneManager>()),
      _adManager(container.Resolve<IAdManager>()) {
    if (auto* assets = container.TryResolve<Platform::AssetDatabase>(); assets && assets->Exists("Settings/Boot")) {
        const auto& boot = assets->LoadJson("Settings/Boot");
        if (auto it = boot.find("IntroTimeoutSeconds"); it != boot.end()) {
            if (!Platform::FieldCodec::FitsFloat(*it) || it->get<double>() <= 0)
                throw std::runtime_error("Settings/Boot: field 'IntroTimeoutSeconds' must be a positive number of seconds");
            _timeoutSeconds = it->get<float>();
        }
    }
}

void IntroSceneMediator::Initialize() {
    BaseSceneMediator::Initialize();
    if (_tweens) _tweens->DelayedCall(_timeoutSeconds, [this] { LoadGameScene(); }, TweenTarget());
}

void IntroSceneMediator::OnQuillonServiceReady() {
    // The application starts the ad SDK on this same signal (AdManagerInstaller) and
    // stamps the last ad time; asking again starts nothing and only adds our callback.
    // The ad SDK may answer after this scene is gone; then there is nothing to do.
    Platform::Ref<Platform::Object> alive(const_cast<Platform::LifetimeAnchor*>(&TweenTarget()));
    _adManager.InitTesmarAdSDK([this, alive] {
        if (alive) LoadGameScene();
    });
}

void IntroSceneMediator::LoadGameScene() {
    if (_gameSceneRequested) return;
    _gameSceneRequested = true;
    if (_tweens) _tweens->Kill(TweenTarget());
    _sceneManager.LoadScene(SceneNames::GAME, Platform::LoadSceneMode::Single);
}

}  // namespace Velmora::Game

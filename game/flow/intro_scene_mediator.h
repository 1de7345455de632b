#pragma once
// The intro scene's mediator: when the publisher's SDK is ready it waits for the ad SDK
// (which the application starts then, intro or not), whose answer loads the game. If
// either SDK never answers, the game loads anyway after a time limit (a boot setting),
// with whatever values are in place; the game is loaded once, whatever answers later.
#include "core/base_scene_mediator.h"
#include "platform/di/container.h"
#include "platform/tween/tween_handle.h"

namespace Velmora::Game {

class IAdManager;
class ISceneManager;

class IntroSceneMediator final : public Core::BaseSceneMediator {
public:
    static constexpr float DefaultTimeoutSeconds = 10.0f;

    explicit IntroSceneMediator(Platform::Container& container);

    void Initialize() override;
    void OnQuillonServiceReady();
    void LoadGameScene();

    bool GameSceneRequested() const { return _gameSceneRequested; }
    float TimeoutSeconds() const { return _timeoutSeconds; }

private:
    // Application services; they outlive every scene.
    ISceneManager& _sceneManager;
    IAdManager& _adManager;
    float _timeoutSeconds = DefaultTimeoutSeconds;
    bool _gameSceneRequested = false;
};

}  // namespace Velmora::Game

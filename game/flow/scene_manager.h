#pragma once
// Scene loading for the game, and the scene signals: a loaded scene becomes the active
// one before SceneLoadSignal is fired.
#include "game/shared/iscene_manager.h"
#include "platform/di/lifecycle.h"
#include "platform/di/scene_contexts.h"
#include "platform/di/signal_bus.h"

namespace Velmora::Game {

class SceneManager final : public ISceneManager, public Platform::IInitializable, public Platform::IDisposable {
public:
    explicit SceneManager(Platform::Container& container);

    void Initialize() override;
    void Dispose() override;

    void LoadScene(const std::string& name, Platform::LoadSceneMode mode,
                   std::function<void(Platform::Container&)> extra = {}) override;
    void LoadSceneAsync(const std::string& name, Platform::LoadSceneMode mode,
                        std::function<void(Platform::Container&)> extra = {}) override;
    void UnloadActiveScene() override;

private:
    void OnSceneLoaded(Platform::Scene& scene, Platform::LoadSceneMode mode);
    void OnSceneUnloaded(Platform::Scene& scene);

    // Both live as long as the application container that owns this manager.
    Platform::SceneContexts& _contexts;
    Platform::SceneSystem& _scenes;
    Platform::SignalBus& _signalBus;
    Platform::EventHandle _loadedHook = 0, _unloadedHook = 0;
};

class SceneManagerInstaller {
public:
    static void InstallBindings(Platform::Container& container);
};

}  // namespace Velmora::Game

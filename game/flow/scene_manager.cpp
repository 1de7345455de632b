/*
 * Passes load requests to the scene contexts and turns the scene system's loaded and unloaded
 * events into signals on the bus. The events are hooked in Initialize and released in Dispose, so
 * scene changes outside that span raise no signal from here. Loading through the contexts is what
 * lets a caller's extra registrations travel with the request.
 */
#include "game/flow/scene_manager.h"

#include "game/shared/scene_load_signal.h"
#include "game/shared/scene_unload_signal.h"

namespace Velmora::Game {

SceneManager::SceneManager(Platform::Container& container)
    : _contexts(container.Resolve<Platform::SceneContexts>()),
      _scenes(container.Resolve<Platform::SceneSystem>()),
      _signalBus(container.Resolve<Platform::SignalBus>()) {}

void SceneManager::Initialize() {
    // The handles are kept because Dispose needs them to remove exactly these two handlers.
    _loadedHook = _scenes.SceneLoaded.Add(this, &SceneManager::OnSceneLoaded);
    _unloadedHook = _scenes.SceneUnloaded.Add(this, &SceneManager::OnSceneUnloaded);
}

void SceneManager::Dispose() {
    _scenes.SceneLoaded.Remove(_loadedHook);
    _scenes.SceneUnloaded.Remove(_unloadedHook);
}

void SceneManager::LoadScene(const std::string& name, Platform::LoadSceneMode mode,
                             std::function<void(Platform::Container&)> extra) {
    _contexts.Load(name, mode, std::move(extra));
}

void SceneManager::LoadSceneAsync(const std::string& name, Platform::LoadSceneMode mode,
                                  std::function<void(Platform::Container&)> extra) {
    // Loads are never blocking here: both wait for the end of the frame.
    _contexts.Load(name, mode, std::move(extra));
}

// The target is whichever scene is active at the time of the call, normally the one OnSceneLoaded
// last activated.
void SceneManager::UnloadActiveScene() { _scenes.UnloadScene(_scenes.ActiveScene()); }

void SceneManager::OnSceneLoaded(Platform::Scene& scene, Platform::LoadSceneMode mode) {
    // Done whatever the load mode, and before the signal, so subscribers already see the new scene
    // as active.
    _scenes.SetActiveScene(scene);
    _signalBus.Fire(SceneLoadSignal(scene, mode));
}

void SceneManager::OnSceneUnloaded(Platform::Scene& scene) { _signalBus.Fire(SceneUnloadSignal(scene)); }

void SceneManagerInstaller::InstallBindings(Platform::Container& container) {
    // Resolved immediately, not lazily, so the signal bus must be installed before this installer
    // runs.
    auto& bus = container.Resolve<Platform::SignalBus>();
    bus.DeclareSignal<SceneLoadSignal>().OptionalSubscriber();
    bus.DeclareSignal<SceneUnloadSignal>().OptionalSubscriber();
    container.BindInterfacesAndSelfTo<SceneManager, ISceneManager, Platform::IInitializable, Platform::IDisposable>()
        .AsSingle()
        .NonLazy();
}

}  // namespace Velmora::Game

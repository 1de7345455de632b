/*
 * Binds the level loader into the scene container and lends it the two id-to-path tables held in
 * this component's described fields.
 */
#include "game/levels/level_loader_system_installer.h"

#include "game/levels/level_loader_system.h"
#include "game/shared/game_scene_signals.h"
#include "platform/di/signal_bus.h"

namespace Velmora::Game {

void LevelLoaderSystemInstaller::Describe(Platform::Fields<LevelLoaderSystemInstaller>& f) {
    f.Field("_worldPathsById", &LevelLoaderSystemInstaller::_worldPathsById)
        .Field("_levelPathsById", &LevelLoaderSystemInstaller::_levelPathsById);
}

void LevelLoaderSystemInstaller::InstallBindings(Platform::Container& container) {
    container.Resolve<Platform::SignalBus>().DeclareSignal<LevelLoadedSignal>();
    container.BindInterfacesAndSelfTo<LevelLoaderSystem, Platform::IInitializable>().AsSingle().NonLazy();
    // Both tables have the same type, so the identifiers tell them apart and must match those the
    // loader's constructor resolves. The bindings point at this installer's own members, so it
    // must outlive the loader.
    container.Bind<PathsById>().FromInstance(&_worldPathsById).WithId("WorldPathsById").WhenInjectedInto<LevelLoaderSystem>();
    container.Bind<PathsById>().FromInstance(&_levelPathsById).WithId("LevelPathsById").WhenInjectedInto<LevelLoaderSystem>();
}

}  // namespace Velmora::Game

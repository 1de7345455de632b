#pragma once
namespace Velmora::Platform {
class Container;
}

namespace Velmora::Game {

// Registers the debug manager as IDebugManager only, created when the container starts,
// so the panel's listener is in place from the first frame.
class DebugManagerInstaller {
public:
    // Expects IHyperCasualPreferencesManager and ISceneManager to be bound.
    static void InstallBindings(Platform::Container& container);
};

}  // namespace Velmora::Game

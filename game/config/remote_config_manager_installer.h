#pragma once
// Registers the one remote configuration under all of its faces, created when the
// application container starts, and has the publisher service's loaded signal read
// the remote values into it.
namespace Velmora::Platform {
class Container;
}

namespace Velmora::Game {

class RemoteConfigManagerInstaller {
public:
    // Expects the signal bus and Platform::IRemoteConfigStore to be bound; the loaded
    // signal may be declared by another installer, before or after this one.
    static void InstallBindings(Platform::Container& container);
};

}  // namespace Velmora::Game

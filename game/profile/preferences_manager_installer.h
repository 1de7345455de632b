#pragma once
// Registers the one profile under both of its faces, created when the application
// container starts so the profile is loaded before any scene asks for it.
namespace Velmora::Platform {
class Container;
}

namespace Velmora::Game {

class PreferencesManagerInstaller {
public:
    // Expects Platform::KeyValueStore to be bound already.
    static void InstallBindings(Platform::Container& container);
};

}  // namespace Velmora::Game

#pragma once
// Connects the debug panel to the game: jumping to a level with chosen coins and
// upgrades, resetting the profile, and reloading the game when a switch changes. It
// registers itself as the options' listener, so the panel's actions reach it.
#include "game/debug/debug_options.h"
#include "game/debug/idebug_manager.h"

namespace Velmora::Platform {
class Container;
}

namespace Velmora::Game {

class IHyperCasualPreferencesManager;
class ISceneManager;

class DebugManager final : public IDebugManager, public DebugOptions::IListener {
public:
    // Resolves IHyperCasualPreferencesManager and ISceneManager; listens to DebugOptions::Current().
    explicit DebugManager(Platform::Container& container);
    DebugManager(IHyperCasualPreferencesManager& preferencesManager, ISceneManager& sceneManager,
                 DebugOptions& options = DebugOptions::Current());
    ~DebugManager() override;
    DebugManager(const DebugManager&) = delete;
    DebugManager& operator=(const DebugManager&) = delete;

    DebugOptions& Options() const override { return _options; }
    void UpdateValues() override {}

    void OnValueChanged() override;
    void OnLoadLevelClicked() override;
    void OnResetLevelClicked() override;

private:
    void ReloadGame();

    // Both are application services and outlive us.
    IHyperCasualPreferencesManager& _preferencesManager;
    ISceneManager& _sceneManager;
    DebugOptions& _options;
};

}  // namespace Velmora::Game

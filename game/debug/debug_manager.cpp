/*
 * Carries out the panel's actions by writing to the player's preferences and then loading the game
 * scene again. Construction hooks it to the options and destruction unhooks it; in between, the
 * options call it back directly.
 */
#include "game/debug/debug_manager.h"

#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/shared/iscene_manager.h"
#include "game/shared/scene_names.h"
#include "platform/di/container.h"

namespace Velmora::Game {

namespace {
constexpr const char* GameScene = SceneNames::GAME;
}

DebugManager::DebugManager(Platform::Container& container)
    : DebugManager(container.Resolve<IHyperCasualPreferencesManager>(), container.Resolve<ISceneManager>()) {}

DebugManager::DebugManager(IHyperCasualPreferencesManager& preferencesManager, ISceneManager& sceneManager,
                           DebugOptions& options)
    : _preferencesManager(preferencesManager), _sceneManager(sceneManager), _options(options) {
    // The options hold a single listener, so this takes the place of an earlier one.
    _options.SetListener(this);
}

DebugManager::~DebugManager() {
    // Clears the hook only if it is still ours; a manager that registered later keeps its own.
    if (_options.Listener() == this) _options.SetListener(nullptr);
}

void DebugManager::ReloadGame() { _sceneManager.LoadScene(GameScene, Platform::LoadSceneMode::Single); }

void DebugManager::OnValueChanged() { ReloadGame(); }

// All five values are stored before the reload is requested. Coins are widened because the
// preferences take 64 bits.
void DebugManager::OnLoadLevelClicked() {
    _preferencesManager.SetLevelIndex(_options.LevelIndex());
    _preferencesManager.SetCoins(static_cast<int64_t>(_options.Coins()));
    _preferencesManager.SetLuck(_options.Luck());
    _preferencesManager.SetToken(_options.Token());
    _preferencesManager.SetIncome(_options.Income());
    ReloadGame();
}

// Uses fixed starting values and does not read the options, so coins and upgrades entered in the
// panel stay as they were.
void DebugManager::OnResetLevelClicked() {
    _preferencesManager.SetLevelIndex(1);
    _preferencesManager.SetCoins(250);
    _preferencesManager.SetLuck(1);
    _preferencesManager.SetToken(1);
    _preferencesManager.SetIncome(1);
    ReloadGame();
}

}  // namespace Velmora::Game

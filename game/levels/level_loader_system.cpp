#include "game/levels/level_loader_system.h"

#include "game/config/igame_remote_config_manager.h"
#include "game/config/level_order_json_model.h"
#include "game/config/remote_config_manager.h"
#include "game/config/world_order_json_model.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_signals.h"
#include "game/levels/world.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/telemetry/ilog_manager_extension.h"
#include "platform/assets/asset_error.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/di/signal_bus.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_system.h"

#include <algorithm>
#include <stdexcept>

namespace Velmora::Game {

namespace {

// GameScene keeps the current world for the level controller once it has the slot for it.
template <typename Scene>
void AssignWorldEntity(Scene& scene, WorldEntity* world) {
    if constexpr (requires { scene.SetWorldEntity(world); }) scene.SetWorldEntity(world);
}

std::string ListText(const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
    return "[" + text + "]";
}

}  // namespace

LevelLoaderSystem::LevelLoaderSystem(Platform::Container& container)
    : _signalBus(&container.Resolve<Platform::SignalBus>()),
      _preferencesManager(&container.Resolve<IHyperCasualPreferencesManager>()),
      _remoteConfigManager(&container.Resolve<IGameRemoteConfigManager>()),
      _scene(&container.Resolve<GameScene>()),
      _levelPrefabs(&container.Resolve<Platform::PrefabInstantiator>()),
      _worldPrefabs(container.Parent() ? &container.Parent()->Resolve<Platform::PrefabInstantiator>() : _levelPrefabs),
      _worldPathsById(&container.Resolve<PathsById>("WorldPathsById")),
      _levelPathsById(&container.Resolve<PathsById>("LevelPathsById")),
      _tokenPrefabs(&container.Resolve<TokenPrefabList>("TokenPrefabs")),
      _tokenGroupPrefab(&container.Resolve<Platform::AssetRef>("TokenGroupPrefab")),
      _emojiPrefabs(&container.Resolve<EmojiPrefabTable>("EmojiPrefabs")),
      _challengeOfferPathsById(&container.Resolve<PathsById>("ChallengeOfferPathsById")),
      _logManagers(container.ResolveAll<ILogManager>()) {}

void LevelLoaderSystem::Initialize() {
    ConfigureLevelPaths();
    ConfigureWorldPaths();
    ChooseLevel();
    _worldIndex = LevelOrder::WorldIndexOf(_levelIndex, _levelsPerWorld, static_cast<int32_t>(_configuredWorldIds.size()));
    LoadLevel();
    LoadWorld();
    _signalBus->Fire(LevelLoadedSignal{});
}

void LevelLoaderSystem::ConfigureLevelPaths() {
    const std::vector<int32_t>* normal = &_remoteConfigManager->LevelOrderNormalLevels();
    const std::vector<int32_t>* recurring = &_remoteConfigManager->LevelOrderRecurringLevels();
    // With neither list there is no level to play at all; the built-in order keeps the
    // game running while the remote value gets fixed.
    if (normal->empty() && recurring->empty()) {
        Log(std::string("LevelLoaderSystem: the remote ") + RemoteConfigManager::LevelOrderKey +
            " lists no levels (Normal and Recurring are both empty); playing the built-in level order instead");
        normal = &LevelOrderJSONModel::Default().Normal();
        recurring = &LevelOrderJSONModel::Default().Recurring();
    }
    _levelOrder = LevelOrder(*normal, *recurring, _preferencesManager->AddedLevelList());
}

void LevelLoaderSystem::ConfigureWorldPaths() {
    _configuredWorldIds = _remoteConfigManager->RecurringWorlds();
    if (_configuredWorldIds.empty()) {
        Log(std::string("LevelLoaderSystem: the remote ") + RemoteConfigManager::WorldOrderKey +
            " lists no worlds (Recurring is empty); using the built-in world order " +
            ListText(WorldOrderJSONModel::Default().Recurring()) + " instead");
        _configuredWorldIds = WorldOrderJSONModel::Default().Recurring();
    }
    _levelsPerWorld = _remoteConfigManager->LevelsPerWorld();
    if (_levelsPerWorld < 1) {
        Log(std::string("LevelLoaderSystem: the remote ") + RemoteConfigManager::WorldOrderKey + " LevelsPerWorld is " +
            std::to_string(_levelsPerWorld) + "; showing each world for 1 level instead");
        _levelsPerWorld = 1;
    }
}

void LevelLoaderSystem::ChooseLevel() {
    // A profile that was never advanced (or a damaged one) starts at the first level.
    _levelIndex = std::max(_preferencesManager->LevelIndex(), 1);
    const std::vector<int32_t>& waiting = _preferencesManager->WaitingLevelList();
    std::string path;
    if (!waiting.empty()) {
        _isLevelFromWaitingList = true;
        _levelId = waiting.front();
        path = LevelPath(waiting.front(), "the first id of the waiting list " + ListText(waiting));
    } else {
        const int32_t position = _levelOrder.PositionOf(_levelIndex);
        _levelId = _levelOrder.LevelIdAt(position);
        path = LevelPath(_levelId,
                         "level number " + std::to_string(_levelIndex) + ", position " + std::to_string(position));
    }
    _level = Game::Level::Load(_levelPrefabs->Templates().Assets(), path);
}

std::string LevelLoaderSystem::LevelPath(int32_t levelId, const std::string& why) const {
    std::string path;
    if (!_levelPathsById->TryGetValue(levelId, path) || path.empty())
        throw std::runtime_error("LevelLoaderSystem: level id " + std::to_string(levelId) + " (" + why +
                                 ") has no path in LevelPathsById");
    return path;
}

void LevelLoaderSystem::LoadLevel() {
    _levelPrefabs->Instantiate(_level.LevelPrefab().Path(), _scene->GetGameObject().GetScene());
}

void LevelLoaderSystem::LoadWorld() {
    Platform::SceneSystem& scenes = _scene->GetGameObject().System();
    Game::WorldEntity* existing = scenes.FindObjectOfType<Game::WorldEntity>(true);
    _worldEntity = existing;
    SetSceneWorldEntity(existing);
    if (existing && existing->Index() == _worldIndex) return;
    const int32_t worldId = _configuredWorldIds[static_cast<size_t>(_worldIndex - 1)];
    std::string path;
    if (!_worldPathsById->TryGetValue(worldId, path) || path.empty())
        throw std::runtime_error("LevelLoaderSystem: world id " + std::to_string(worldId) + " (world position " +
                                 std::to_string(_worldIndex) + ") has no path in WorldPathsById");
    const World world = World::Load(_worldPrefabs->Templates().Assets(), path);
    if (existing) {
        // At once rather than at the end of the frame, so that nobody finds the old
        // world beside the new one while the level is being prepared.
        _worldEntity = nullptr;
        SetSceneWorldEntity(nullptr);
        Platform::Object::DestroyImmediate(&existing->GetGameObject());
    }
    Platform::GameObject& root = _worldPrefabs->Instantiate(world.WorldPrefab().Path(), _scene->GetGameObject().GetScene());
    Game::WorldEntity* entity = root.GetComponent<Game::WorldEntity>();
    if (!entity) {
        Platform::Object::DestroyImmediate(&root);
        throw Platform::AssetError(path + ": field '_worldPrefab': the template '" + world.WorldPrefab().Path() +
                                   "' has no WorldEntity on its root object");
    }
    entity->SetIndex(_worldIndex);
    scenes.KeepAlive(root);
    _worldEntity = entity;
    SetSceneWorldEntity(entity);
}

void LevelLoaderSystem::SetSceneWorldEntity(Game::WorldEntity* world) { AssignWorldEntity(*_scene, world); }

void LevelLoaderSystem::Log(const std::string& message) const { ILogManagerExtension::Log(_logManagers, message); }

}  // namespace Velmora::Game

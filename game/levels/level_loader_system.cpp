/*
 * Turns the profile, the remote order lists and the designer path tables into one placed level and
 * one placed world. Initialize is the only entry point, and its steps form a chain: each leaves
 * its result in members the next one reads, so their order cannot change. Ids from the remote
 * lists and the profile are filtered against the path tables first, and an empty outcome falls
 * back to the built-in order. An id that is finally chosen but has no path throws instead of being
 * skipped.
 */
#include "game/levels/level_loader_system.h"

#include "game/config/igame_remote_config_manager.h"
#include "game/config/level_order_json_model.h"
#include "game/config/remote_config_manager.h"
#include "game/config/world_order_json_model.h"
#include "game/levels/ilevel_scene.h"
#include "game/levels/level_preview.h"
#include "game/levels/world.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/shared/game_scene_signals.h"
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

// The separator goes in front of every id but the first, which is recognised by the text still
// being empty: ids 21 and 22 give "[21, 22]", and no ids give "[]".
std::string ListText(const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
    return "[" + text + "]";
}

}  // namespace

// Worlds are instantiated through the parent container's instantiator so that they are not tied to
// this scene's. With no parent container, one instantiator serves both level and world. The
// preview is optional: a null _levelPreview means ordinary play.
LevelLoaderSystem::LevelLoaderSystem(Platform::Container& container)
    : _container(&container),
      _signalBus(&container.Resolve<Platform::SignalBus>()),
      _preferencesManager(&container.Resolve<IHyperCasualPreferencesManager>()),
      _remoteConfigManager(&container.Resolve<IGameRemoteConfigManager>()),
      _levelPrefabs(&container.Resolve<Platform::PrefabInstantiator>()),
      _worldPrefabs(container.Parent() ? &container.Parent()->Resolve<Platform::PrefabInstantiator>() : _levelPrefabs),
      _worldPathsById(&container.Resolve<PathsById>("WorldPathsById")),
      _levelPathsById(&container.Resolve<PathsById>("LevelPathsById")),
      _tokenPrefabs(&container.Resolve<TokenPrefabList>("TokenPrefabs")),
      _tokenGroupPrefab(&container.Resolve<Platform::AssetRef>("TokenGroupPrefab")),
      _emojiPrefabs(&container.Resolve<EmojiPrefabTable>("EmojiPrefabs")),
      _challengeOfferPathsById(&container.Resolve<PathsById>("ChallengeOfferPathsById")),
      _logManagers(container.ResolveAll<ILogManager>()),
      _levelPreview(container.TryResolve<LevelPreview>()) {}

void LevelLoaderSystem::Initialize() {
    ConfigureLevelPaths();
    ConfigureWorldPaths();
    ChooseLevel();
    // Computed from the level number, not the level id, so a level from the waiting list or a
    // preview does not change which world is shown. With 3 levels per world and 2 worlds, level
    // number 4 gives world position 2. It must follow both ConfigureWorldPaths and ChooseLevel,
    // which set its inputs.
    _worldIndex = LevelOrder::WorldIndexOf(_levelIndex, _levelsPerWorld, static_cast<int32_t>(_configuredWorldIds.size()));
    // The scene root, found now: it is alive while its container starts the scene.
    ILevelScene& scene = _container->Resolve<ILevelScene>();
    LoadLevel(scene);
    LoadWorld(scene);
    // Fired last, so that listeners find the level instantiated and the world entity already set
    // on the scene.
    _signalBus->Fire(LevelLoadedSignal{});
}

void LevelLoaderSystem::ConfigureLevelPaths() {
    const std::string order = std::string("the remote ") + RemoteConfigManager::LevelOrderKey;
    const std::vector<int32_t>& remoteNormal = _remoteConfigManager->LevelOrderNormalLevels();
    const std::vector<int32_t>& remoteRecurring = _remoteConfigManager->LevelOrderRecurringLevels();
    // An id this build has no level for (a newer build's level, a typo) is skipped rather
    // than failing the load: a failing load would fail again at every later launch.
    std::vector<int32_t> normal = KnownIds(remoteNormal, *_levelPathsById, "level", order + " Normal list");
    std::vector<int32_t> recurring = KnownIds(remoteRecurring, *_levelPathsById, "level", order + " Recurring list");
    // With neither list there is no level to play at all; the built-in order keeps the
    // game running while the remote value gets fixed.
    if (normal.empty() && recurring.empty()) {
        // The filtered lists are empty in both cases, so the unfiltered ones are checked to tell
        // an empty remote value from one whose ids are all unknown.
        if (remoteNormal.empty() && remoteRecurring.empty())
            Log("LevelLoaderSystem: " + order +
                " lists no levels (Normal and Recurring are both empty); playing the built-in level order instead");
        else
            Log("LevelLoaderSystem: " + order + " lists no levels this build has; playing the built-in level order instead");
        // These ids do not pass through KnownIds; one without a path surfaces as an exception from
        // LevelPath when it is chosen.
        normal = LevelOrderJSONModel::Default().Normal();
        recurring = LevelOrderJSONModel::Default().Recurring();
    }
    // Added levels are filtered after the fallback test and do not count in it: a profile with
    // added levels but no usable remote lists still gets the built-in order, with the added levels
    // behind it.
    const std::vector<int32_t> added =
        KnownIds(_preferencesManager->AddedLevelList(), *_levelPathsById, "level", "the profile's AddedLevelList");
    _levelOrder = LevelOrder(normal, recurring, added);
}

void LevelLoaderSystem::ConfigureWorldPaths() {
    const std::string order = std::string("the remote ") + RemoteConfigManager::WorldOrderKey;
    const std::vector<int32_t>& remoteWorlds = _remoteConfigManager->RecurringWorlds();
    _configuredWorldIds = KnownIds(remoteWorlds, *_worldPathsById, "world", order + " Recurring list");
    if (_configuredWorldIds.empty()) {
        Log("LevelLoaderSystem: " + order +
            (remoteWorlds.empty() ? " lists no worlds (Recurring is empty)" : " lists no worlds this build has") +
            "; using the built-in world order " + ListText(WorldOrderJSONModel::Default().Recurring()) + " instead");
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
    _titleLevelNumber = _levelIndex;
    // The loop below depends on this reference showing each removal; with a copy the front id
    // would stay the same and the loop would not end. Only the front is tested: [99, 21] with no
    // path for 99 becomes [21], while an unknown id further back stays until it reaches the front.
    const std::vector<int32_t>& waiting = _preferencesManager->WaitingLevelList();
    // A waiting id this build cannot play would stand first in the list for ever, so it
    // leaves the list (the level controller removes the first id after each level).
    while (!waiting.empty() && !HasPath(*_levelPathsById, waiting.front())) {
        Log("LevelLoaderSystem: the profile's WaitingLevelList names level id " + std::to_string(waiting.front()) +
            ", which this build has no level for; removed it from the list");
        _preferencesManager->RemoveFirstFromWaitingLevelList();
    }
    std::string path;
    if (_levelPreview) {
        // The waiting list keeps its ids for the player's own runs.
        _levelId = _levelPreview->LevelId();
        path = LevelPath(_levelId, "the level to preview");
        // Position p of the order is first played at level number p.
        for (int32_t p = 1; p <= _levelOrder.TotalLevelCount(); ++p)
            if (_levelOrder.LevelIdAt(p) == _levelId) {
                // The lowest position wins, because an id can stand in the order more than once:
                // normal levels 1 and 2 with no recurring ones give 1, 2, 1, 2, so previewing id 2
                // shows title number 2, not 4.
                _titleLevelNumber = p;
                break;
            }
    } else if (!waiting.empty()) {
        _isLevelFromWaitingList = true;
        _levelId = waiting.front();
        path = LevelPath(waiting.front(), "the first id of the waiting list " + ListText(waiting));
    } else {
        // Level numbers grow without limit while positions stay within the list: with two normal
        // and two recurring levels, number 5 plays position 3, the first recurring level again.
        const int32_t position = _levelOrder.PositionOf(_levelIndex);
        _levelId = _levelOrder.LevelIdAt(position);
        path = LevelPath(_levelId,
                         "level number " + std::to_string(_levelIndex) + ", position " + std::to_string(position));
    }
    // Only the record is read here; its template is instantiated in LoadLevel. A faulty record
    // therefore throws before anything is placed in the scene.
    _level = Game::Level::Load(_levelPrefabs->Templates().Assets(), path);
}

// An entry with an empty path counts as no entry. LevelPath applies the same test, so an id
// accepted here does not throw there.
bool LevelLoaderSystem::HasPath(const PathsById& paths, int32_t id) {
    std::string path;
    return paths.TryGetValue(id, path) && !path.empty();
}

std::vector<int32_t> LevelLoaderSystem::KnownIds(const std::vector<int32_t>& ids, const PathsById& paths,
                                                 const char* kind, const std::string& source) const {
    std::vector<int32_t> known;
    std::vector<int32_t> unknown;
    known.reserve(ids.size());
    // The conditional picks which of the two vectors receives the id, so both keep the input order
    // and any duplicates: [1, 99, 2] with no path for 99 returns [1, 2] and logs [99].
    for (int32_t id : ids) (HasPath(paths, id) ? known : unknown).push_back(id);
    if (!unknown.empty())
        Log("LevelLoaderSystem: " + source + " names " + kind + " id" + (unknown.size() > 1 ? "s " : " ") +
            ListText(unknown) + ", which this build has no " + kind + " for; skipped");
    return known;
}

// The last check before loading, needed for ids that were never filtered, such as a previewed one.
// The `why` text only goes into the message, to tell where the id came from.
std::string LevelLoaderSystem::LevelPath(int32_t levelId, const std::string& why) const {
    std::string path;
    if (!_levelPathsById->TryGetValue(levelId, path) || path.empty())
        throw std::runtime_error("LevelLoaderSystem: level id " + std::to_string(levelId) + " (" + why +
                                 ") has no path in LevelPathsById");
    return path;
}

void LevelLoaderSystem::LoadLevel(ILevelScene& scene) {
    _levelPrefabs->Instantiate(_level.LevelPrefab().Path(), scene.LevelSceneObject().GetScene());
}

void LevelLoaderSystem::LoadWorld(ILevelScene& scene) {
    Platform::SceneSystem& scenes = scene.LevelSceneObject().System();
    Game::WorldEntity* existing = scenes.FindObjectOfType<Game::WorldEntity>(true);
    _worldEntity = existing;
    // The world found is published before the comparison, so the early return leaves both this
    // loader and the scene pointing at the kept world.
    scene.SetWorldEntity(existing);
    if (existing && existing->Index() == _worldIndex) return;
    // World positions count from 1 and the vector from 0, so position 2 reads element 1.
    const int32_t worldId = _configuredWorldIds[static_cast<size_t>(_worldIndex - 1)];
    std::string path;
    if (!_worldPathsById->TryGetValue(worldId, path) || path.empty())
        throw std::runtime_error("LevelLoaderSystem: world id " + std::to_string(worldId) + " (world position " +
                                 std::to_string(_worldIndex) + ") has no path in WorldPathsById");
    // Read before the old world is destroyed: a missing path or a bad record throws while that
    // world is still in place.
    const World world = World::Load(_worldPrefabs->Templates().Assets(), path);
    if (existing) {
        // At once rather than at the end of the frame, so that nobody finds the old
        // world beside the new one while the level is being prepared.
        _worldEntity = nullptr;
        // Both references are cleared before the object goes, and they stay null if instantiating
        // the new world throws.
        scene.SetWorldEntity(nullptr);
        Platform::Object::DestroyImmediate(&existing->GetGameObject());
    }
    Platform::GameObject& root = _worldPrefabs->Instantiate(world.WorldPrefab().Path(), scene.LevelSceneObject().GetScene());
    Game::WorldEntity* entity = root.GetComponent<Game::WorldEntity>();
    if (!entity) {
        // The instance is already in the scene at this point, so it is removed before throwing;
        // otherwise a world without an entity would be left behind.
        Platform::Object::DestroyImmediate(&root);
        throw Platform::AssetError(path + ": field '_worldPrefab': the template '" + world.WorldPrefab().Path() +
                                   "' has no WorldEntity on its root object");
    }
    // The next build compares this index with its own world position to decide whether the world
    // can stay.
    entity->SetIndex(_worldIndex);
    // Without this the world would go away with its scene, and the next build would find nothing
    // to reuse.
    scenes.KeepAlive(root);
    _worldEntity = entity;
    scene.SetWorldEntity(entity);
}

void LevelLoaderSystem::Log(const std::string& message) const { ILogManagerExtension::Log(_logManagers, message); }

}  // namespace Velmora::Game

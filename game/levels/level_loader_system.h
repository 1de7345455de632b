#pragma once
// Picks and loads the level and the world for the player's level number each time the
// game scene is built, then raises LevelLoadedSignal. The order comes from the remote
// level order, the levels the player unlocked for good (added list) and the levels
// waiting to be played next (waiting list, which goes first). Ids this build has no level
// or world for are skipped with a log line. The world object outlives the scene and is
// kept while the world position stays the same.
//
// It also hands the game scene the designer tables of the application: the token and
// token group templates, the emoji templates per mood and the challenge offer paths.
#include "game/levels/level.h"
#include "game/levels/level_order.h"
#include "game/levels/world_entity.h"
#include "game/shared/challenge_result_type.h"
#include "platform/assets/asset_ref.h"
#include "platform/di/container.h"
#include "platform/di/lifecycle.h"
#include "platform/scene/ref.h"
#include "utils/serializable_dictionary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Platform {
class PrefabInstantiator;
class SignalBus;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class IGameRemoteConfigManager;
class IHyperCasualPreferencesManager;
class ILevelScene;
class ILogManager;
class LevelPreview;

class LevelLoaderSystem final : public Platform::IInitializable {
public:
    // The application's designer tables, bound under these identifiers.
    using TokenPrefabList = std::vector<Platform::AssetRef>;                    // "TokenPrefabs"
    using EmojiPrefabTable =
        Utils::SerializableDictionary<ChallengeResultType, std::vector<Platform::AssetRef>>;  // "EmojiPrefabs"
    using PathsById = Utils::SerializableDictionary<int32_t, std::string>;    // "ChallengeOfferPathsById",
                                                                              // "WorldPathsById", "LevelPathsById"

    // Needs, from the scene container: SignalBus, ILevelScene (the game scene, at Initialize), PrefabInstantiator, and
    // "WorldPathsById" and "LevelPathsById"; from the application container:
    // IHyperCasualPreferencesManager, IGameRemoteConfigManager, PrefabInstantiator,
    // "TokenPrefabs" (TokenPrefabList), "TokenGroupPrefab" (AssetRef), "EmojiPrefabs"
    // (EmojiPrefabTable), "ChallengeOfferPathsById" (PathsById); ILogManager providers if any.
    explicit LevelLoaderSystem(Platform::Container& container);

    // Chooses, loads and announces the level; see the file comment.
    void Initialize() override;

    int32_t LevelIndex() const { return _levelIndex; }
    // The number the level title shows: LevelIndex, except in a designer's preview, where
    // it is the number under which a player first meets the previewed level in the level
    // order (LevelIndex still when the order does not hold it, as for a challenge offer's
    // levels, which a player meets at whatever number they have reached).
    int32_t TitleLevelNumber() const { return _titleLevelNumber; }
    // The id of the level record played (from the order, or the waiting list).
    int32_t LevelId() const { return _levelId; }
    const Game::Level& Level() const { return _level; }
    bool IsLevelFromWaitingList() const { return _isLevelFromWaitingList; }
    int32_t WorldIndex() const { return _worldIndex; }
    int32_t TotalLevelCount() const { return _levelOrder.TotalLevelCount(); }

    const TokenPrefabList& TokenPrefabs() const { return *_tokenPrefabs; }
    const Platform::AssetRef& TokenGroupPrefab() const { return *_tokenGroupPrefab; }
    const EmojiPrefabTable& EmojiPrefabs() const { return *_emojiPrefabs; }
    const PathsById& ChallengeOfferPathsById() const { return *_challengeOfferPathsById; }

    // The world in place once Initialize has run (also handed to GameScene).
    Game::WorldEntity* WorldEntity() const { return _worldEntity.Get(); }

private:
    void ConfigureLevelPaths();
    void ConfigureWorldPaths();
    void ChooseLevel();
    void LoadLevel(ILevelScene& scene);
    void LoadWorld(ILevelScene& scene);
    std::string LevelPath(int32_t levelId, const std::string& why) const;
    static bool HasPath(const PathsById& paths, int32_t id);
    // `ids` without those `paths` has no path for (in order); one log line names what was
    // left out of `source`.
    std::vector<int32_t> KnownIds(const std::vector<int32_t>& ids, const PathsById& paths, const char* kind,
                                  const std::string& source) const;
    void Log(const std::string& message) const;

    // Owned by the scene container or the application container, which outlive us.
    Platform::Container* _container;  // the scene container, which owns us; it finds the scene root for each build
    Platform::SignalBus* _signalBus;
    IHyperCasualPreferencesManager* _preferencesManager;
    IGameRemoteConfigManager* _remoteConfigManager;
    Platform::PrefabInstantiator* _levelPrefabs;  // the scene's: the level lives and dies with it
    Platform::PrefabInstantiator* _worldPrefabs;  // the application's: the world outlives the scene
    const PathsById* _worldPathsById;
    const PathsById* _levelPathsById;
    const TokenPrefabList* _tokenPrefabs;
    const Platform::AssetRef* _tokenGroupPrefab;
    const EmojiPrefabTable* _emojiPrefabs;
    const PathsById* _challengeOfferPathsById;
    std::vector<ILogManager*> _logManagers;
    const LevelPreview* _levelPreview;  // in the application container when a preview was asked for; outlives us

    LevelOrder _levelOrder;                         // the configured level paths, by position
    std::vector<int32_t> _configuredWorldIds;       // the configured world order, [position - 1]
    int32_t _levelsPerWorld = 1;
    int32_t _levelId = 0;
    int32_t _levelIndex = 0;
    int32_t _titleLevelNumber = 0;
    Game::Level _level;
    bool _isLevelFromWaitingList = false;
    int32_t _worldIndex = 0;
    Platform::Ref<Game::WorldEntity> _worldEntity;
};

}  // namespace Velmora::Game

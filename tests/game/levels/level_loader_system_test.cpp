/*
 * Loads a small fixture game scene through a real application container and checks which level and
 * world the loader picks for a profile. Each test sets the inputs (remote order lists, the
 * profile's level number, the waiting and added lists, sometimes a preview), calls LoadGame, then
 * reads the loader's getters, the objects in the scenes and the recorded log lines. The fixture
 * owns whatever the container is bound to, so a test changes a public field in place and the next
 * LoadGame sees it. A preview is the exception: it must exist before SetUp, which binds it. The
 * log matters as much as the level, since a bad id or an empty list is expected to be skipped with
 * a line rather than to stop the game.
 */
#include "game/config/igame_remote_config_manager.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_installer.h"
#include "game/flow/game_scene_mediator.h"
#include "game/levels/level_components.h"
#include "game/levels/level_loader_system.h"
#include "game/levels/level_preview.h"
#include "game/levels/world_entity.h"
#include "game/profile/preferences_manager.h"
#include "game/telemetry/ilog_manager.h"
#include "platform/app/application.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/camera/camera.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/di/scene_contexts.h"
#include "platform/scene/scene_system.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/canvas.h"

#include <gmock/gmock.h>
#include "game/flow/base_game_scene_installer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Velmora::Game {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// The level and world order parts of the remote values; the rest keeps neutral values.
class FakeRemoteConfig final : public IGameRemoteConfigManager {
public:
    // With these defaults the order is 1, 2 and then 1, 2 again, because an empty recurring list
    // falls back to the normal one. Two levels per world over worlds 1 and 2 puts levels 1 and 2
    // in world 1, levels 3 and 4 in world 2, and level 5 back in world 1.
    std::vector<int32_t> normal{1, 2};
    std::vector<int32_t> recurring;
    int32_t levelsPerWorld = 2;
    std::vector<int32_t> worlds{1, 2};

    // These getters return references to the public fields, so a test may edit a list after SetUp,
    // or between two loads, without binding anything again.
    const std::vector<int32_t>& LevelOrderNormalLevels() const override { return normal; }
    const std::vector<int32_t>& LevelOrderRecurringLevels() const override { return recurring; }
    int32_t LevelsPerWorld() const override { return levelsPerWorld; }
    const std::vector<int32_t>& RecurringWorlds() const override { return worlds; }

    int64_t GetLuckUpgradePrice(int32_t) const override { return -1; }
    int64_t GetTokenUpgradePrice(int32_t) const override { return -1; }
    int64_t GetIncomeUpgradePrice(int32_t) const override { return -1; }
    int32_t GetInterstitialInterval() const override { return 0; }
    int32_t GetInterstitialStartShowingFromLevel() const override { return 0; }
    float PlayerSpeed() const override { return 12.0f; }
    int32_t LevelReportRewardedMultiplier() const override { return 3; }
    // The interface returns tables and lists by reference, so they have to live in members (_slot
    // and _empty) and not in temporaries.
    const SlotMachineJSONModel::ProbabilityTable& SlotMachineProbability() const override { return _slot.Probabilities(); }
    const SlotMachineJSONModel::MultiplierTable& SlotMachineMultiplier() const override { return _slot.Multipliers(); }
    bool UseLuckUpgradeOnSlotMachine() const override { return false; }
    float ChallengeOfferProgressionPercentage() const override { return 0.0f; }
    const std::vector<int32_t>& ChallengeOfferOrder() const override { return _empty; }
    float ChallengeOfferButtonInterval() const override { return 0.0f; }
    bool ShowChallengeOffers() const override { return false; }

private:
    SlotMachineJSONModel _slot;
    std::vector<int32_t> _empty;
};

// Keeps messages in the order they arrive. Tests compare the exact number of lines, so an
// additional message from the loader fails them even when the level is right.
class RecordingLog final : public ILogManager {
public:
    std::vector<std::string> lines;
    // The text is copied into a string because a string_view may not outlive the call.
    void Log(std::string_view message) override { lines.emplace_back(message); }
    void Log(const std::exception& exception) override { lines.emplace_back(exception.what()); }
    Core::BaseService* Service() const override { return nullptr; }
    bool IsServiceReady() const override { return true; }
    void OnServiceLoaded(const Core::BaseServiceLoadedSignal&) override {}
};

// A game scene installer without the level controller's services: the loader's
// signal reaches a recording mediator instead.
class RecordingMediator final : public Core::BaseSceneMediator {
public:
    RecordingMediator() : BaseSceneMediator(nullptr) {}
    void OnLevelLoaded() { ++levelsLoaded; }
    // Belongs to the mediator of one scene, so after a single load the expected count is 1.
    int levelsLoaded = 0;
};

// Takes the place of the game's own scene installer in the fixture scene, with RecordingMediator
// as the mediator type. The rest of the bindings come from the shared base.
class LoaderTestSceneInstaller final
    : public BaseGameSceneInstaller<GameScene, RecordingMediator, Platform::IInitializable, Platform::IDisposable> {
public:
    static void Describe(Platform::Fields<LoaderTestSceneInstaller>& f) { DescribeBase(f); }
    void InstallBindings(Platform::Container& container) override {
        BaseGameSceneInstaller::InstallBindings(container);
        // The handler is a method of the mediator resolved from this scene's container, which is
        // how a test can later resolve the same mediator and read its count.
        container.BindSignal<LevelLoadedSignal>().ToMethod<RecordingMediator>(&RecordingMediator::OnLevelLoaded);
    }
};

// The application as the composition root leaves it, and the fixture game scene
// (Levels/Scenes/Game) with the real game scene installer beside the level loader's.
class LevelLoaderTest : public ::testing::Test {
protected:
    // Builds the world in dependency order: storage and preferences, component types, assets and
    // templates, the application container, and last the scene contexts. No scene is loaded here,
    // so a test can still change the profile and the remote values before its first LoadGame.
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // preferences, and the directory is emptied first so that a leftover prefs.json cannot
        // change the level number or the lists.
        _dataDir = std::filesystem::temp_directory_path() / ("velmora-level-loader-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        _store = std::make_unique<Platform::KeyValueStore>(_dataDir / "prefs.json");
        prefs = std::make_unique<PreferencesManager>(*_store, [](const std::string&) {});

        RegisterLevelComponents(_registry);
        // Types used by the scene are registered by name next to the level components, before a
        // scene is built from its template.
        _registry.Register<GameScene>("GameScene");
        _registry.Register<LoaderTestSceneInstaller>("LoaderTestSceneInstaller");
        _registry.Register<Platform::Canvas>("Canvas");
        _registry.Register<Platform::Camera>("Camera");
        _assets = std::make_unique<Platform::AssetDatabase>(VELMORA_TEST_FIXTURES "/assets");
        _templates = std::make_unique<Platform::TemplateInstantiator>(*_assets, _registry);
        _appPrefabs = std::make_unique<Platform::PrefabInstantiator>(_app, *_templates);

        // Only Lucky gets an entry, so one test can check both a filled result type and one
        // without prefabs.
        emojiPrefabs.Add(ChallengeResultType::Lucky, {Platform::AssetRef("Levels/Prefabs/Track_7")});
        challengeOfferPathsById.Add(3, "Levels/Offers/HorseRace");

        _app.InstallSignalBus();
        // The container is handed plain pointers to objects the fixture owns, so those objects
        // must stay in place for as long as the container is used.
        _app.Bind<Platform::PrefabInstantiator>().FromInstance(_appPrefabs.get());
        _app.Bind<IHyperCasualPreferencesManager>().FromInstance(prefs.get());
        _app.Bind<IGameRemoteConfigManager>().FromInstance(&remote);
        _app.Bind<ILogManager>().FromInstance(&log);
        // The ids are part of the binding: the tables are looked up by type and id together, and a
        // different id would not be found.
        _app.Bind<LevelLoaderSystem::TokenPrefabList>().FromInstance(&tokenPrefabs).WithId("TokenPrefabs");
        _app.Bind<Platform::AssetRef>().FromInstance(&tokenGroupPrefab).WithId("TokenGroupPrefab");
        _app.Bind<LevelLoaderSystem::EmojiPrefabTable>().FromInstance(&emojiPrefabs).WithId("EmojiPrefabs");
        _app.Bind<LevelLoaderSystem::PathsById>().FromInstance(&challengeOfferPathsById).WithId("ChallengeOfferPathsById");
        // Without a preview the type stays unbound, and the loader has to work in that case too.
        // The address is that of the value inside the optional, which does not move when a test
        // emplaces a new one.
        if (preview) _app.Bind<LevelPreview>().FromInstance(&*preview);
        // Comes after the last application binding and before the scene contexts are built on the
        // container.
        _app.Start();

        _contexts = std::make_unique<Platform::SceneContexts>(application, _app, *_templates);
        _contexts->Register("Game", "Levels/Scenes/Game");
    }

    // The scenes go first, while the preferences, log and remote values they use still exist, and
    // the data directory is removed after that.
    void TearDown() override {
        _contexts.reset();
        std::filesystem::remove_all(_dataDir);
    }

    // Builds the game scene for the profile's level number, as continuing to the next level does.
    LevelLoaderSystem& LoadGame() {
        // Single mode replaces the previous Game scene and its container. A loader reference from
        // an earlier call belongs to the old scene, so take the new one after every load.
        _contexts->LoadNow("Game", Platform::LoadSceneMode::Single);
        return SceneContainer().Resolve<LevelLoaderSystem>();
    }
    // Call this only after LoadGame, because both helpers dereference the result of a lookup for
    // the loaded scene.
    Platform::Container& SceneContainer() const { return *_contexts->ContainerOf(GameSceneObject()); }
    Platform::Scene& GameSceneObject() const { return *application.Scenes().FindLoadedScene("Game"); }

    // Searches the application's scenes and not just Game, because the world object lives in the
    // keep-alive scene.
    std::vector<WorldEntity*> Worlds() const {
        std::vector<WorldEntity*> worlds;
        application.Scenes().FindObjectsOfType(worlds, true);
        return worlds;
    }
    // Looks in the Game scene alone and gives the first match, or an empty string when there is
    // none. Calling rfind with position 0 can match only at the start of the name, so it is a
    // prefix test.
    std::string LevelRootName() const {
        for (Platform::GameObject* root : GameSceneObject().GetRootGameObjects())
            if (root->Name().rfind("Track_", 0) == 0) return root->Name();
        return "";
    }
    // Counts over every loaded scene, unlike LevelRootName. A name found in Game together with a
    // count of 1 therefore proves that no second level is left in another scene.
    int LevelRootCount() const {
        int count = 0;
        for (Platform::Scene* scene : application.Scenes().LoadedScenes())
            for (Platform::GameObject* root : scene->GetRootGameObjects())
                if (root->Name().rfind("Track_", 0) == 0) ++count;
        return count;
    }
    // Turns a throw into text that a matcher can check. A call that does not throw gives "no
    // error", so a test expecting a message fails with a readable value.
    template <typename F>
    std::string ErrorOf(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }

    // Mutable because the const helpers hand out non-const scenes and objects. Declared first so
    // that it is destroyed last, after the contexts that were built on it.
    mutable Platform::Application application;
    std::unique_ptr<PreferencesManager> prefs;
    FakeRemoteConfig remote;
    RecordingLog log;
    LevelLoaderSystem::TokenPrefabList tokenPrefabs{Platform::AssetRef("Levels/Prefabs/Track_1"),
                                                    Platform::AssetRef("Levels/Prefabs/Track_2")};
    Platform::AssetRef tokenGroupPrefab{"Levels/Prefabs/Track_9"};
    LevelLoaderSystem::EmojiPrefabTable emojiPrefabs;
    LevelLoaderSystem::PathsById challengeOfferPathsById;
    std::optional<LevelPreview> preview;  // set before SetUp: the application holds it

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<Platform::KeyValueStore> _store;
    Platform::ComponentRegistry _registry;
    std::unique_ptr<Platform::AssetDatabase> _assets;
    std::unique_ptr<Platform::TemplateInstantiator> _templates;
    Platform::Container _app;
    std::unique_ptr<Platform::PrefabInstantiator> _appPrefabs;
    // Built from the application container and the templates, so it is declared after them and
    // would be destroyed before them even without the reset in TearDown.
    std::unique_ptr<Platform::SceneContexts> _contexts;
};

// ---- loading ---------------------------------------------------------------------------

class LevelPreviewLoaderTest : public LevelLoaderTest {
protected:
    void SetUp() override {
        // Id 9 is in the fixture's level table but not in the remote order 1, 2, so Track_9 can
        // appear in these tests only because of the preview.
        preview.emplace(9);
        LevelLoaderTest::SetUp();
    }
};

TEST_F(LevelPreviewLoaderTest, APreviewPlaysItsLevelAtEveryLevelNumberAndLeavesTheWaitingListAlone) {
    prefs->AddLevelIntoWaitingLevelList(7);
    // Level 5 has gone round both worlds: (5 - 1) / 2 = 2 and 2 % 2 = 0, which gives world 1
    // again, the same as levels 1 and 2.
    for (const int32_t levelNumber : {1, 2, 5}) {
        prefs->SetLevelIndex(levelNumber);
        const LevelLoaderSystem& loader = LoadGame();
        EXPECT_EQ(loader.LevelId(), 9) << "level number " << levelNumber;
        EXPECT_EQ(loader.LevelIndex(), levelNumber);
        EXPECT_EQ(LevelRootName(), "Track_9") << "level number " << levelNumber;
        EXPECT_FALSE(loader.IsLevelFromWaitingList());
        // The world still follows the level number.
        EXPECT_EQ(loader.WorldIndex(), (levelNumber - 1) / remote.levelsPerWorld % 2 + 1);
    }
    // Id 7 would have been played first without the preview, so finding it still there shows that
    // the preview neither played nor used up the entry.
    EXPECT_EQ(prefs->WaitingLevelList(), std::vector<int32_t>{7});
}

TEST_F(LevelLoaderTest, WithoutAPreviewTheTitleShowsTheLevelNumber) {
    prefs->SetLevelIndex(3);
    EXPECT_EQ(LoadGame().TitleLevelNumber(), 3);
}

// The title of a preview shows the number a player meets the level under, whatever the
// profile's number; a level outside the order (an offer's) keeps the profile's number.
TEST_F(LevelPreviewLoaderTest, ThePreviewTitlesItsLevelWithTheNumberAPlayerMeetsItUnder) {
    struct Case {
        int32_t previewId;
        int32_t profileNumber;
        int32_t title;
    } cases[] = {
        {2, 1, 3},  // the order is 1, 7, 2
        {7, 6, 2},
        {1, 4, 1},
        {9, 5, 5},  // not in the order
    };
    // The empty recurring list repeats these ids, so the positions are 1, 7, 2, 1, 7, 2. Id 2 sits
    // at 3 and 6 and the title takes the first, 3; id 7 sits at 2 and 5 and gets 2.
    remote.normal = {1, 7, 2};
    for (const Case& c : cases) {
        preview.emplace(c.previewId);  // in place: the application keeps pointing at it
        prefs->SetLevelIndex(c.profileNumber);
        const LevelLoaderSystem& loader = LoadGame();
        EXPECT_EQ(loader.LevelId(), c.previewId);
        EXPECT_EQ(loader.LevelIndex(), c.profileNumber) << "the run itself still counts as the profile's number";
        EXPECT_EQ(loader.TitleLevelNumber(), c.title) << "preview of " << c.previewId;
    }
}

TEST_F(LevelLoaderTest, TheFirstLevelIsPlacedInTheGameSceneAndTheWorldIsKeptAlive) {
    const LevelLoaderSystem& loader = LoadGame();

    EXPECT_EQ(loader.LevelIndex(), 1);
    EXPECT_FALSE(loader.IsLevelFromWaitingList());
    EXPECT_EQ(loader.TotalLevelCount(), 4);  // normal 1, 2, recurring falls back to 1, 2
    EXPECT_EQ(loader.Level().LevelPrefab().Path(), "Levels/Prefabs/Track_1");
    EXPECT_EQ(LevelRootName(), "Track_1");
    EXPECT_EQ(LevelRootCount(), 1);

    EXPECT_EQ(loader.WorldIndex(), 1);
    const std::vector<WorldEntity*> worlds = Worlds();
    ASSERT_EQ(worlds.size(), 1u);
    EXPECT_EQ(worlds[0], loader.WorldEntity());
    EXPECT_EQ(worlds[0]->Index(), 1);
    EXPECT_EQ(worlds[0]->GetGameObject().Name(), "World_1");
    // Being in the keep-alive scene is what lets the world outlive a Single load of Game and be
    // used again by the next level.
    EXPECT_EQ(&worlds[0]->GetGameObject().GetScene(), &application.Scenes().KeepAliveScene());

    // LevelLoadedSignal reached the level controller once the level and world were in place.
    EXPECT_EQ(SceneContainer().Resolve<RecordingMediator>().levelsLoaded, 1);
    // A valid configuration logs nothing, so the line counts in the later tests come from the
    // faults they set up.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LevelLoaderTest, TheNextLevelInTheSameWorldReusesTheWorldObject) {
    LoadGame();
    // A Ref tests false once its object is destroyed, so it can be checked after the next load,
    // where a plain pointer could dangle.
    const Platform::Ref<WorldEntity> first = Worlds().at(0);
    // The id is compared as well as the object, since a new world could happen to be created at
    // the old address.
    const int64_t firstId = first->InstanceId();

    prefs->SetLevelIndex(2);
    const LevelLoaderSystem& loader = LoadGame();

    // An assertion, because the next lines dereference the Ref.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->InstanceId(), firstId);
    EXPECT_EQ(loader.WorldEntity(), first.Get());
    EXPECT_EQ(Worlds().size(), 1u);
    EXPECT_EQ(loader.WorldIndex(), 1);
    // The old scene took its level with it.
    EXPECT_EQ(LevelRootName(), "Track_2");
    EXPECT_EQ(LevelRootCount(), 1);
}

TEST_F(LevelLoaderTest, ALevelInAnotherWorldReplacesTheWorldObject) {
    // (2 - 1) / 2 = 0, so level 2 is still in the first world and the next level number crosses
    // the boundary.
    prefs->SetLevelIndex(2);
    LoadGame();
    const Platform::Ref<WorldEntity> first = Worlds().at(0);

    prefs->SetLevelIndex(3);  // two levels per world: world position 2
    const LevelLoaderSystem& loader = LoadGame();

    EXPECT_FALSE(first) << "the old world is destroyed";
    const std::vector<WorldEntity*> worlds = Worlds();
    ASSERT_EQ(worlds.size(), 1u);
    EXPECT_EQ(worlds[0]->GetGameObject().Name(), "World_2");
    EXPECT_EQ(worlds[0]->Index(), 2);
    EXPECT_EQ(loader.WorldEntity(), worlds[0]);
    EXPECT_EQ(LevelRootName(), "Track_1");  // position 3 recurs id 1

    prefs->SetLevelIndex(5);  // world position 1 again: a new World_1
    LoadGame();
    ASSERT_EQ(Worlds().size(), 1u);
    EXPECT_EQ(Worlds()[0]->GetGameObject().Name(), "World_1");
    EXPECT_EQ(Worlds()[0]->Index(), 1);
}

TEST_F(LevelLoaderTest, WaitingLevelsArePlayedFirstWhateverTheLevelNumber) {
    prefs->SetLevelIndex(5);
    prefs->AddLevelIntoWaitingLevelList(7);
    prefs->AddLevelIntoWaitingLevelList(9);
    // Once the waiting list is empty, level 5 falls past the four positions. The two normal levels
    // come off first, and (5 - 3) % 2 = 0 leads to the first recurring entry.
    const struct { const char* track; bool fromWaitingList; } rounds[] = {
        {"Track_7", true}, {"Track_9", true}, {"Track_1", false},  // level 5 plays position 3: id 1
    };
    for (const auto& round : rounds) {
        const LevelLoaderSystem& loader = LoadGame();
        EXPECT_EQ(LevelRootName(), round.track);
        EXPECT_EQ(loader.IsLevelFromWaitingList(), round.fromWaitingList) << round.track;
        EXPECT_EQ(loader.LevelIndex(), 5);
        EXPECT_EQ(loader.WorldIndex(), 1);  // the world still follows the level number
        prefs->RemoveFirstFromWaitingLevelList();  // what the level controller does at the finish
    }
}

TEST_F(LevelLoaderTest, AnAddedLevelJoinsTheRotation) {
    // An added id goes on the end of the recurring part and not into the normal one, so the total
    // becomes 2 + 3 = 5.
    prefs->AddLevelIntoAddedLevelList(9);
    prefs->SetLevelIndex(5);  // positions: 1, 2 | 1, 2, 9; level 5 is position 3 + 2 % 3 = 5
    const LevelLoaderSystem& loader = LoadGame();
    EXPECT_EQ(loader.TotalLevelCount(), 5);
    EXPECT_EQ(LevelRootName(), "Track_9");
    EXPECT_FALSE(loader.IsLevelFromWaitingList());
}

TEST_F(LevelLoaderTest, TheApplicationTablesReachTheGameSceneThroughTheLoader) {
    const LevelLoaderSystem& loader = LoadGame();
    // Comparing addresses shows that the loader passes on the bound table itself and not a copy.
    EXPECT_EQ(&loader.TokenPrefabs(), &tokenPrefabs);
    EXPECT_EQ(loader.TokenGroupPrefab().Path(), "Levels/Prefabs/Track_9");
    ASSERT_EQ(loader.EmojiPrefabs().GetValue(ChallengeResultType::Lucky).size(), 1u);
    EXPECT_TRUE(loader.EmojiPrefabs().GetValue(ChallengeResultType::Sad).empty());
    EXPECT_EQ(loader.ChallengeOfferPathsById().GetValue(3), "Levels/Offers/HorseRace");

    // The designer's two path tables are for the loader only.
    EXPECT_EQ(SceneContainer().TryResolve<LevelLoaderSystem::PathsById>("LevelPathsById"), nullptr);
    // TryResolve gives nullptr for a binding that does not exist, so these checks need no
    // exception handling.
    EXPECT_EQ(SceneContainer().TryResolve<LevelLoaderSystem::PathsById>("WorldPathsById"), nullptr);
}

// ---- faults mended ---------------------------------------------------------------------

TEST_F(LevelLoaderTest, ALevelNumberBelowOnePlaysTheFirstLevel) {
    // Zero is treated as 1 before the level and the world are worked out, and LevelIndex reports
    // the corrected number as well.
    prefs->SetLevelIndex(0);
    const LevelLoaderSystem& loader = LoadGame();
    EXPECT_EQ(loader.LevelIndex(), 1);
    EXPECT_EQ(loader.WorldIndex(), 1);
    EXPECT_EQ(LevelRootName(), "Track_1");
}

TEST_F(LevelLoaderTest, AnEmptyRemoteLevelOrderIsReportedAndTheBuiltInOrderPlays) {
    // Both lists must be emptied, because this test is about having nothing to play at all. An
    // empty recurring list alone is normal and just repeats the normal levels.
    remote.normal.clear();
    remote.recurring.clear();
    prefs->SetLevelIndex(2);
    const LevelLoaderSystem& loader = LoadGame();
    // The fixture's table has only ids 1, 2, 7 and 9, yet the total is 38, so the built-in order
    // is not filtered against the table. Level number 2 is used here because its track does exist.
    EXPECT_EQ(loader.TotalLevelCount(), 38);  // ids 1..19 twice
    EXPECT_EQ(LevelRootName(), "Track_2");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], AllOf(HasSubstr("LevelOrder_v1.7.0"), HasSubstr("no levels"), HasSubstr("built-in")));
}

TEST_F(LevelLoaderTest, AnEmptyRemoteWorldOrderIsReportedAndTheBuiltInWorldStands) {
    remote.worlds.clear();
    // With the usual two worlds level 3 would be in world 2, so getting world 1 shows that the
    // fallback list [1] was used.
    prefs->SetLevelIndex(3);
    const LevelLoaderSystem& loader = LoadGame();
    EXPECT_EQ(loader.WorldIndex(), 1);
    ASSERT_EQ(Worlds().size(), 1u);
    EXPECT_EQ(Worlds()[0]->GetGameObject().Name(), "World_1");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], AllOf(HasSubstr("WorldOrder_v1.5.0"), HasSubstr("no worlds"), HasSubstr("[1]")));
}

TEST_F(LevelLoaderTest, LevelsPerWorldBelowOneShowsEachWorldForOneLevel) {
    // Both values count as 1, which also keeps zero out of the division: (2 - 1) / 1 % 2 + 1 = 2.
    for (int32_t perWorld : {0, -3}) {
        remote.levelsPerWorld = perWorld;
        // The line is expected again on every load, so the log is emptied to count this round
        // alone.
        log.lines.clear();
        prefs->SetLevelIndex(2);
        const LevelLoaderSystem& loader = LoadGame();
        EXPECT_EQ(loader.WorldIndex(), 2) << perWorld;
        ASSERT_EQ(log.lines.size(), 1u) << perWorld;
        EXPECT_THAT(log.lines[0], AllOf(HasSubstr("WorldOrder_v1.5.0"), HasSubstr("LevelsPerWorld is " + std::to_string(perWorld))));
    }
}

TEST_F(LevelLoaderTest, ALevelIdThisBuildDoesNotHaveIsSkippedWithALineNamingIt) {
    // The fixture's designer table knows ids 1, 2, 7 and 9 (4 has an empty path).
    const struct {
        const char* what;
        // Unknown ids are dropped before an empty recurring list falls back. {1, 2, 20} becomes 1,
        // 2 and then 1, 2, so the total is 4, level 3 plays id 1, and id 20 is reported once and
        // not twice.
        std::vector<int32_t> normal, recurring, added;
        // Picked so that the expected track depends on the dropped ids. With {1, 5} and {6, 9, 8}
        // only 1 and 9 remain, and level 2 plays id 9.
        int32_t levelNumber;
        int32_t totalLevels;
        const char* track;
        // One substring for each expected log line, in the order they are logged: normal list,
        // recurring list, then the fallback message if nothing is left.
        std::vector<std::string> lines;
    } cases[] = {
        {"unknown id at the end of the normal list", {1, 2, 20}, {}, {}, 3, 4, "Track_1",
         {"Normal list names level id [20]"}},
        {"empty path in the table", {4, 2}, {}, {}, 1, 2, "Track_2", {"Normal list names level id [4]"}},
        {"unknown ids in both lists", {1, 5}, {6, 9, 8}, {}, 2, 2, "Track_9",
         {"Normal list names level id [5]", "Recurring list names level ids [6, 8]"}},
        {"unknown added id", {1, 2}, {}, {30, 7}, 5, 5, "Track_7", {"AddedLevelList names level id [30]"}},
        {"nothing valid left", {20, 21}, {22}, {}, 2, 38, "Track_2",
         {"Normal list names level ids [20, 21]", "Recurring list names level id [22]",
          "lists no levels this build has; playing the built-in level order"}},
    };
    for (const auto& c : cases) {
        remote.normal = c.normal;
        remote.recurring = c.recurring;
        for (int32_t id : c.added) prefs->AddLevelIntoAddedLevelList(id);
        prefs->SetLevelIndex(c.levelNumber);
        log.lines.clear();
        // A pointer carries the result out of the lambda, so that an unexpected exception is
        // reported with the case's name instead of ending the test.
        const LevelLoaderSystem* loader = nullptr;
        EXPECT_EQ(ErrorOf([&] { loader = &LoadGame(); }), "no error") << c.what;
        ASSERT_NE(loader, nullptr) << c.what;
        EXPECT_EQ(loader->TotalLevelCount(), c.totalLevels) << c.what;
        EXPECT_EQ(LevelRootName(), c.track) << c.what;
        // Must be an assertion, since the loop below indexes log.lines by the expected count.
        ASSERT_EQ(log.lines.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_THAT(log.lines[i], HasSubstr(c.lines[i])) << c.what;
        // Clears the added ids and the level number, which would otherwise carry over and change
        // the next case's total.
        prefs->Reset();
    }
}

TEST_F(LevelLoaderTest, AWaitingIdThisBuildDoesNotHaveLeavesTheListAndTheNextOnePlays) {
    const struct {
        std::vector<int32_t> waiting;
        const char* track;
        bool fromWaitingList;
        // A dropped id leaves the saved list for good, but a playable one stays at the head until
        // the level is finished. From {8, 4, 9, 20} the loader removes 8 and 4 with a line each,
        // stops at 9 and does not look at 20.
        std::vector<int32_t> waitingAfter;
        size_t lines;
    } cases[] = {
        {{8}, "Track_1", false, {}, 1},
        {{8, 4, 9, 20}, "Track_9", true, {9, 20}, 2},  // 20 waits its turn
    };
    for (const auto& c : cases) {
        prefs->Reset();
        for (int32_t id : c.waiting) prefs->AddLevelIntoWaitingLevelList(id);
        log.lines.clear();
        const LevelLoaderSystem& loader = LoadGame();
        EXPECT_EQ(LevelRootName(), c.track);
        EXPECT_EQ(loader.IsLevelFromWaitingList(), c.fromWaitingList);
        EXPECT_EQ(prefs->WaitingLevelList(), c.waitingAfter);
        ASSERT_EQ(log.lines.size(), c.lines);
        EXPECT_THAT(log.lines[0], AllOf(HasSubstr("WaitingLevelList"), HasSubstr("level id 8")));
    }
}

TEST_F(LevelLoaderTest, AWorldIdThisBuildDoesNotHaveIsSkippedWithALineNamingIt) {
    // Dropping id 4 leaves only world 2, so even level 1 stands in World_2. The world index is a
    // position in the filtered list mapped to an id, not the level's own number.
    remote.worlds = {4, 2};
    prefs->SetLevelIndex(1);
    LoadGame();
    ASSERT_EQ(Worlds().size(), 1u);
    EXPECT_EQ(Worlds()[0]->GetGameObject().Name(), "World_2");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], AllOf(HasSubstr("WorldOrder_v1.5.0"), HasSubstr("world id [4]"), HasSubstr("skipped")));

    // Nothing is left after filtering, so two lines are expected: one naming both ids and one for
    // the fallback to [1].
    remote.worlds = {4, 5};
    log.lines.clear();
    EXPECT_EQ(LoadGame().WorldIndex(), 1);
    ASSERT_EQ(Worlds().size(), 1u);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0], HasSubstr("world ids [4, 5]"));
    EXPECT_THAT(log.lines[1], AllOf(HasSubstr("no worlds this build has"), HasSubstr("[1]")));
}

TEST_F(LevelLoaderTest, AWorldWithoutAWorldEntityIsAnErrorNamingIt) {
    // World 3 is in the table, unlike 4 and 5, but its prefab has no WorldEntity. That is a broken
    // asset and not an unknown id, so the load throws instead of skipping it.
    remote.worlds = {3};
    // The message has to name the world asset, the field and the prefab it points at, so that the
    // asset can be found from the text alone.
    EXPECT_THAT(ErrorOf([&] { LoadGame(); }),
                AllOf(HasSubstr("Levels/Worlds/Bare: field '_worldPrefab'"), HasSubstr("Levels/Prefabs/Track_1"),
                      HasSubstr("no WorldEntity")));
    EXPECT_TRUE(Worlds().empty()) << "the half-made world is not left behind";
}

}  // namespace
}  // namespace Velmora::Game

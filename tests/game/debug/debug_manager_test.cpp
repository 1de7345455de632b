/*
 * Drives the debug tools end to end and checks what they do to the player profile and how often
 * they reload the game. Values set on the options record stay there until an action or switch
 * makes the listening manager react; the manager then writes the profile and asks the scene
 * manager for a load. The fake scene manager reads the profile level during that call, so a test
 * sees both that a reload happened and that the profile was ready by then. The last tests send
 * keys, buttons and frame durations through the cheat view.
 */
#include "game/debug/cheat_view.h"
#include "game/debug/debug_manager.h"
#include "game/debug/debug_manager_installer.h"
#include "game/profile/preferences_manager.h"
#include "game/shared/iscene_manager.h"
#include "platform/di/container.h"
#include "platform/storage/key_value_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace Velmora::Game {
namespace {

namespace fs = std::filesystem;

class RecordingSceneManager final : public ISceneManager {
public:
    // The profile level at the moment of each load: what the reloaded game will play.
    struct Load {
        std::string name;
        Platform::LoadSceneMode mode;
        int32_t level;
    };
    // Keeps a reference to the fixture's pointer, not the pointer's value: the fixture builds this
    // object while that pointer is still null and fills it in SetUp. A copy would stay null and
    // every load would record level -1.
    explicit RecordingSceneManager(const IHyperCasualPreferencesManager*& profile) : _profile(profile) {}
    void LoadScene(const std::string& name, Platform::LoadSceneMode mode,
                   std::function<void(Platform::Container&)>) override {
        loads.push_back({name, mode, _profile ? _profile->LevelIndex() : -1});
    }
    void LoadSceneAsync(const std::string& name, Platform::LoadSceneMode mode,
                        std::function<void(Platform::Container&)> extra) override {
        // Both kinds of load end in the same list and are recorded at once, so the tests count
        // reloads without caring which kind was asked for.
        LoadScene(name, mode, std::move(extra));
    }
    void UnloadActiveScene() override {}
    std::vector<Load> loads;

private:
    const IHyperCasualPreferencesManager*& _profile;
};

// A real profile over a fresh store, the options record, and a scene manager that
// records reloads.
class DebugToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes running side by side, and the counter separates
        // the fixtures within one process, so no test reads a store that another one left.
        static std::atomic<int> counter{0};
        _dir = fs::temp_directory_path() /
               ("velmora-debug-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(_dir);
        _store = std::make_unique<Platform::KeyValueStore>(_dir / "prefs.json");
        profile = std::make_unique<PreferencesManager>(*_store, [](const std::string&) {});
        _profileView = profile.get();
    }
    void TearDown() override {
        // The profile works on the store, so it goes first, and the directory goes last. Left to
        // the destructor, the order would be the reverse of declaration, with the store gone
        // before the profile.
        profile.reset();
        _store.reset();
        fs::remove_all(_dir);
    }

    const IHyperCasualPreferencesManager* _profileView = nullptr;
    RecordingSceneManager scenes{_profileView};
    DebugOptions options;
    std::unique_ptr<PreferencesManager> profile;

private:
    fs::path _dir;
    std::unique_ptr<Platform::KeyValueStore> _store;
};

TEST_F(DebugToolsTest, LoadLevelFromThePanelSetsTheProfileAndReloadsThere) {
    DebugManager manager(*profile, scenes, options);
    options.SetLevelIndex(7);
    options.SetCoins(5000);
    options.SetLuck(3);
    options.SetToken(4);
    options.SetIncome(2);
    EXPECT_TRUE(scenes.loads.empty());  // numbers are only stored
    options.LoadLevel();
    EXPECT_EQ(profile->LevelIndex(), 7);
    EXPECT_EQ(profile->Coins(), 5000);
    EXPECT_EQ(profile->Luck(), 3);
    EXPECT_EQ(profile->Token(), 4);
    EXPECT_EQ(profile->Income(), 2);
    ASSERT_EQ(scenes.loads.size(), 1u);
    EXPECT_EQ(scenes.loads[0].name, "Game");
    EXPECT_EQ(scenes.loads[0].mode, Platform::LoadSceneMode::Single);
    // Level 7 was read from the profile during the load call, which shows the profile was written
    // before the reload was requested.
    EXPECT_EQ(scenes.loads[0].level, 7);
}

TEST_F(DebugToolsTest, ResetFromThePanelGivesAStartingProfileAtLevelOne) {
    DebugManager manager(*profile, scenes, options);
    profile->SetLevelIndex(12);
    profile->SetCoins(90);
    profile->UpgradeLuck(5);
    profile->UpgradeToken(2);
    profile->UpgradeIncome(3);
    // The panel holds 9 and the profile 12, so neither old number can be mistaken for the reset
    // level 1.
    options.SetLevelIndex(9);
    options.ResetLevel();
    EXPECT_EQ(options.LevelIndex(), 1);
    EXPECT_EQ(profile->LevelIndex(), 1);
    EXPECT_EQ(profile->Coins(), 250);
    EXPECT_EQ(profile->Luck(), 1);
    EXPECT_EQ(profile->Token(), 1);
    EXPECT_EQ(profile->Income(), 1);
    ASSERT_EQ(scenes.loads.size(), 1u);
    EXPECT_EQ(scenes.loads[0].level, 1);
}

TEST_F(DebugToolsTest, SwitchesAndTheCameraReloadTheGameWhileNumbersDoNot) {
    DebugManager manager(*profile, scenes, options);
    options.SetSpeed(20);
    // Choosing a camera type is only a stored value; the reload comes from ChangeCamera below.
    options.SetCurrentCameraType(DebugOptions::CameraType::Normal);
    EXPECT_TRUE(scenes.loads.empty());
    options.SetFPS(true);
    options.SetUI(false);
    options.SetSolidSkyboxColor(DebugOptions::KeyColor::Green);
    options.ChangeCamera();
    // One reload for each of the four calls since the empty check: two switches, the sky colour
    // and the camera.
    EXPECT_EQ(scenes.loads.size(), 4u);
}

TEST_F(DebugToolsTest, TheInstalledManagerListensToTheCurrentOptions) {
    Platform::Container c;
    c.Bind<IHyperCasualPreferencesManager>().FromInstance(profile.get());
    c.Bind<ISceneManager>().FromInstance(&scenes);
    DebugManagerInstaller::InstallBindings(c);
    c.Start();
    auto& debug = c.Resolve<IDebugManager>();
    EXPECT_EQ(&debug.Options(), &DebugOptions::Current());
    // The listener is another base of the same object, so the cast is needed to compare the right
    // address.
    EXPECT_EQ(DebugOptions::Current().Listener(), dynamic_cast<DebugOptions::IListener*>(&debug));
    DebugOptions::Current().SetLevelIndex(3);
    DebugOptions::Current().SetCoins(10);
    DebugOptions::Current().LoadLevel();
    EXPECT_EQ(profile->LevelIndex(), 3);
    EXPECT_EQ(profile->Coins(), 10);
    c.Dispose();
    EXPECT_EQ(DebugOptions::Current().Listener(), nullptr);  // no dangling listener after shutdown
}

TEST_F(DebugToolsTest, KeysStepThroughLevelsButNeverBelowTheFirst) {
    DebugManager manager(*profile, scenes, options);
    CheatView view(*profile, scenes, manager);
    const struct {
        char key;
        int32_t levelAfter;
        size_t reloadsAfter;
    } steps[] = {{'A', 1, 0}, {'D', 2, 1}, {'d', 3, 2}, {'R', 3, 3}, {'x', 3, 3}, {'a', 2, 4}, {'A', 1, 5}, {'A', 1, 5}};
    for (const auto& s : steps) {
        view.OnKey(s.key);
        EXPECT_EQ(profile->LevelIndex(), s.levelAfter) << s.key;
        EXPECT_EQ(scenes.loads.size(), s.reloadsAfter) << s.key;
    }
    view.OnPreviousButtonClicked();
    EXPECT_EQ(profile->LevelIndex(), 1);
    view.OnNextButtonClicked();
    EXPECT_EQ(scenes.loads.back().level, 2);
}

TEST_F(DebugToolsTest, TheFrameRateLabelShowsOnlyWithTheOptionOn) {
    DebugManager manager(*profile, scenes, options);
    CheatView view(*profile, scenes, manager);
    EXPECT_FALSE(view.FrameRateLabel(1.0f / 60.0f).has_value());
    options.SetFPS(true);
    const auto label = view.FrameRateLabel(1.0f / 60.0f);
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(label->text, "FPS: 60");
    EXPECT_EQ(label->fontSize, 24);
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->color, Platform::Color(0, 1, 0, 1));
    EXPECT_EQ(label->width, 100);
    EXPECT_EQ(label->height, 50);
    // A frame of zero length has no rate, so there is no label even with the option on.
    EXPECT_FALSE(view.FrameRateLabel(0.0f).has_value());
}

TEST(CheatViewRate, RoundsToTheNearestWithHalvesToEven) {
    const struct {
        float duration;
        int32_t fps;
    } cases[] = {{0.25f, 4}, {0.0175f, 57}, {0.0171f, 58}, {2.0f, 0}, {1.0f, 1},
                   // 1 / duration lands exactly on a half in single precision:
                   {0.4f, 2}, {2.0f / 9.0f, 4}, {2.0f / 49.0f, 24}, {2.0f / 11.0f, 6}, {2.0f / 3.0f, 2}};
    for (const auto& c : cases) EXPECT_EQ(CheatView::FramesPerSecond(c.duration), c.fps) << c.duration;
}

}  // namespace
}  // namespace Velmora::Game

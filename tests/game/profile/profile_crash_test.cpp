// The profile survives its writer being killed at any moment: a process saving the
// profile change after change, and the built headless runner playing level after level,
// are killed with SIGKILL at random times, and every store left behind must load whole,
// with nothing repaired or moved aside, and the level number never going backwards.
//
// The suite runs a few rounds; for a long run by hand set VELMORA_CRASH_ROUNDS, e.g.
//   VELMORA_CRASH_ROUNDS=2000 build/tests/velmora_tests --gtest_filter='ProfileCrash.*'
#include "game/profile/preferences_manager.h"
#include "platform/storage/key_value_store.h"
#include "tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Velmora::Game {
namespace {

namespace fs = std::filesystem;

constexpr int64_t FreshCoins = 250;
constexpr int64_t CoinsPerLevel = 10;

int Rounds(int inSuite) {
    const char* text = std::getenv("VELMORA_CRASH_ROUNDS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 0 ? asked : inSuite;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

struct Loaded {
    int32_t level = 0;
    int64_t coins = 0;
    std::vector<std::string> problems;  // anything loading found to complain about
};

// Opens the store the way the game does at start.
Loaded Load(const fs::path& file) {
    Loaded loaded;
    Platform::KeyValueStore store(file);
    if (store.LoadProblem()) loaded.problems.push_back(*store.LoadProblem());
    PreferencesManager profile(store, [&](const std::string& line) { loaded.problems.push_back(line); });
    loaded.level = profile.LevelIndex();
    loaded.coins = profile.Coins();
    return loaded;
}

// Runs in the forked child: level after level, the coins for the level are paid and then
// the level number moves on, each change saved by the profile as the game saves it. The
// waiting list comes and goes so that the text changes length. Says `ready` once saving.
[[noreturn]] void PlayForever(const fs::path& file, int ready) {
    try {
        Platform::KeyValueStore store(file);
        bool troubled = store.LoadProblem().has_value();
        PreferencesManager profile(store, [&](const std::string&) { troubled = true; });
        if (troubled) ::_exit(3);
        // Killed after the pay and before the level moved on: the level is already paid.
        const bool paid = (profile.Coins() - FreshCoins) / CoinsPerLevel == profile.LevelIndex();
        for (int step = 0;; ++step) {
            if (step > 0 || !paid) profile.IncreaseCoins(CoinsPerLevel);
            if (step == 0 && ::write(ready, "1", 1) != 1) ::_exit(4);
            if (step % 4 == 0)
                profile.AddLevelIntoWaitingLevelList(step % 19 + 1);
            else if (step % 4 == 2)
                profile.RemoveFirstFromWaitingLevelList();
            profile.SetLevelIndex(profile.LevelIndex() + 1);
        }
    } catch (...) {
        ::_exit(2);
    }
}

TEST(ProfileCrash, AProfileWriterKilledAtAnyMomentLeavesAWholeProfileThatNeverGoesBack) {
    Testing::TempFolder folder;
    const fs::path file = folder.Path() / "prefs.json";
    std::mt19937 random(0xc0ffee);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    const int rounds = Rounds(60);
    int32_t lastLevel = 1;
    int64_t lastCoins = FreshCoins;
    int killedMidSave = 0;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            PlayForever(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        char byte = 0;
        const ssize_t got = ::read(pipeFds[0], &byte, 1);
        ::close(pipeFds[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the writer stopped before its first save, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer status " << status;

        for (const auto& name : NamesIn(folder.Path()))
            if (name != "prefs.json") ++killedMidSave;  // its temporary: the kill landed inside a save

        const Loaded loaded = Load(file);
        ASSERT_TRUE(loaded.problems.empty()) << "the store did not load whole: " << loaded.problems.front();
        ASSERT_GE(loaded.level, lastLevel) << "the level number went backwards";
        ASSERT_GE(loaded.coins, lastCoins) << "coins went backwards";
        // Coins are paid before the level moves on: the level's own coins may be in, never more.
        const int64_t paidFor = (loaded.coins - FreshCoins) / CoinsPerLevel;
        ASSERT_EQ((loaded.coins - FreshCoins) % CoinsPerLevel, 0) << loaded.coins;
        ASSERT_TRUE(paidFor == loaded.level - 1 || paidFor == loaded.level) << "level " << loaded.level << " with "
                                                                              << loaded.coins << " coins";
        ASSERT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"prefs.json"}) << "litter left after loading";
        lastLevel = loaded.level;
        lastCoins = loaded.coins;
    }
    // Otherwise every kill fell between saves and the rounds showed nothing about them.
    EXPECT_GT(killedMidSave, 0);
    RecordProperty("Rounds", rounds);
    RecordProperty("KilledMidSave", killedMidSave);
    RecordProperty("LastLevel", lastLevel);
}

// The same for the real program: velmora-sim playing into one data folder is killed at
// random moments of its levels, then started again on what it left.
// Starts velmora-sim on `dataDir` for `levels` levels, its output silenced.
pid_t StartRunner(const fs::path& dataDir, const char* levels, const std::string& seed) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(VELMORA_SIM_PATH, VELMORA_SIM_PATH, "--levels", levels, "--seed", seed.c_str(), "--upgrade", "cheapest",
                "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

TEST(ProfileCrash, TheHeadlessRunnerKilledMidLevelAlwaysStartsAgainFromItsProfile) {
    Testing::TempFolder folder;
    const fs::path dataDir = folder.Path() / "data";
    // The kills are spread over the time this machine takes, start included, to play two
    // levels, so that a loaded machine still sees kills between levels as well as in them.
    const auto before = std::chrono::steady_clock::now();
    const pid_t timed = StartRunner(folder.Path() / "timing", "2", "99");
    ASSERT_GE(timed, 0);
    int timedStatus = 0;
    ASSERT_EQ(::waitpid(timed, &timedStatus, 0), timed);
    ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0) << "two levels did not play: " << timedStatus;
    const auto twoLevels =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
    std::mt19937 random(0xdecade);
    std::uniform_int_distribution<long> delayMilliseconds(twoLevels / 20, twoLevels * 3 / 2);
    const int rounds = Rounds(12);
    int32_t lastLevel = 1;
    int stores = 0;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = StartRunner(dataDir, "1000", std::to_string(round + 1));
        ASSERT_GE(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMilliseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the runner ended on its own: " << status;
        if (!fs::exists(dataDir / "prefs.json")) continue;  // killed before its first save
        ++stores;
        const Loaded loaded = Load(dataDir / "prefs.json");
        ASSERT_TRUE(loaded.problems.empty()) << "the store did not load whole: " << loaded.problems.front();
        ASSERT_GE(loaded.level, lastLevel) << "the level number went backwards";
        ASSERT_GE(loaded.coins, 0);
        for (const auto& name : NamesIn(dataDir))
            ASSERT_EQ(name.find("corrupt"), std::string::npos) << name << ": something was moved aside";
        lastLevel = loaded.level;
    }
    EXPECT_GT(stores, 0) << "no round got as far as saving";
    EXPECT_GT(lastLevel, 1) << "no round finished a level, so no kill landed between two of them";
    RecordProperty("Rounds", rounds);
    RecordProperty("LastLevel", lastLevel);
    RecordProperty("TwoLevelsMilliseconds", static_cast<int>(twoLevels));
}

}  // namespace
}  // namespace Velmora::Game

// velmora-soak: plays the whole game level after level on simulated time with a careless
// random finger and random choices on every screen, and after each level checks what a
// player must be able to count on: the stored profile loads, the level number moved on by
// one, coins are never negative and moved only by the claim and upgrades, no level ran
// past its time bound, and memory does not grow from level 100 to the end.
//
//   velmora-soak --levels 300 --seed 1          (the CI step)
//   velmora-soak --levels 1000 --seed 7 --report soak.json
#include "sim_runner.h"
#include "soak_checks.h"

#include "game/bots/random_finger_bot.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/flow/game_bootstrap.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/profile/preferences_manager.h"
#include "platform/storage/key_value_store.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

using namespace Velmora;
namespace fs = std::filesystem;

namespace {

// A level longer than levelBoundSeconds counts as a failure but the soak goes on, while the
// runner's own limit throws and ends it, so a bound above 600 adds little.
struct SoakOptions {
    int levels = 300;
    uint64_t seed = 1;
    double levelBoundSeconds = 300;  // simulated; the runner itself gives up at 600
    int memoryMarkLevel = 100;
    double memoryGrowthAllowed = 0.10;   // of the peak at the mark
    int64_t memorySlackKb = 8 * 1024;    // and this much on top, for allocator noise
    // Without dataDir the soak plays in a temporary folder that is removed at the end; with it,
    // the folder is kept and the soak continues from any profile stored there.
    std::optional<fs::path> dataDir, report;
    bool verbose = false;
};

const char* Usage() {
    return "usage: velmora-soak [--levels N] [--seed N] [--data-dir DIR] [--report FILE] [--level-bound SECONDS]\n"
           "                    [--memory-mark LEVEL] [--verbose]\n";
}

// The whole text must be the number: trailing characters, an empty text, a value out of range for
// T, or a minus sign for the unsigned seed all throw.
template <typename T>
T Number(const std::string& option, const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("Option " + option + " expects a number, got '" + text + "'");
    return value;
}

SoakOptions Parse(const std::vector<std::string>& args) {
    SoakOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so each option may call it only once; a still names the option
        // afterwards.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument("Option " + a + " needs a value");
            return args[++i];
        };
        if (a == "--levels") {
            o.levels = Number<int>(a, value());
            if (o.levels < 1) throw std::invalid_argument("Option --levels expects at least 1");
        } else if (a == "--seed") {
            o.seed = Number<uint64_t>(a, value());
        } else if (a == "--data-dir") {
            o.dataDir = value();
        } else if (a == "--report") {
            o.report = value();
        } else if (a == "--level-bound") {
            o.levelBoundSeconds = Number<double>(a, value());
            // Written as a negated test so that NaN is refused too. "inf" passes and in effect
            // turns the bound off.
            if (!(o.levelBoundSeconds > 0)) throw std::invalid_argument("Option --level-bound expects a positive number");
        } else if (a == "--memory-mark") {
            o.memoryMarkLevel = Number<int>(a, value());
            if (o.memoryMarkLevel < 1) throw std::invalid_argument("Option --memory-mark expects at least 1");
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            throw std::invalid_argument("Unknown option '" + a + "'");
        }
    }
    return o;
}

// VmHWM (peak) and VmRSS of this process, in kB.
std::pair<int64_t, int64_t> Memory() {
    // The file exists on Linux only. Where it cannot be read both figures stay 0, and a peak of 0
    // at the mark skips the growth check in main.
    std::ifstream in("/proc/self/status");
    int64_t peak = 0, now = 0;
    for (std::string line; std::getline(in, line);) {
        // The offset 6 skips the label, and atoll skips the blanks and stops at the unit: "VmHWM:
        // 204800 kB" gives 204800.
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atoll(line.c_str() + 6);
        if (line.rfind("VmRSS:", 0) == 0) now = std::atoll(line.c_str() + 6);
    }
    return {peak, now};
}

// A copy of the profile's figures, so that the state before a level can be compared with the state
// after it while the live profile moves on.
struct Standing {
    int32_t level = 0, luck = 0, token = 0, income = 0;
    int64_t coins = 0;
};

Standing StandingOf(const Game::IHyperCasualPreferencesManager& profile) {
    // The values fill Standing by position. Level, luck, token and income share a type, so
    // swapping two of them would still compile.
    return {profile.LevelIndex(), profile.Luck(), profile.Token(), profile.Income(), profile.Coins()};
}

// What a later start of the game would load from disk, read from a copy so the game's
// own file is never touched; empty problems when it loads whole.
struct StoredProfile {
    std::vector<std::string> problems;
    Standing standing;
};

// Goes through the game's own store and preferences classes, so problems come from two places: the
// store's report about the file and the lines the preferences manager passes to its callback. A
// missing prefs.json makes copy_file throw, which ends the soak instead of counting as one
// failure.
StoredProfile LoadStored(const fs::path& dataDir, const fs::path& scratch) {
    StoredProfile stored;
    fs::create_directories(scratch);
    fs::copy_file(dataDir / "prefs.json", scratch / "prefs.json", fs::copy_options::overwrite_existing);
    Platform::KeyValueStore store(scratch / "prefs.json");
    if (store.LoadProblem()) stored.problems.push_back(*store.LoadProblem());
    Game::PreferencesManager profile(store, [&](const std::string& line) { stored.problems.push_back(line); });
    stored.standing = StandingOf(profile);
    return stored;
}

// The price of every upgrade level gained from `before` to `after`.
std::vector<int64_t> UpgradePrices(const Game::IGameRemoteConfigManager& prices, const Standing& before,
                                   const Standing& after) {
    // The price at index l buys the step from l to l + 1, so luck going from 3 to 5 yields the
    // prices at 3 and 4. With no gains the list is empty, and the coin check then allows the bare
    // claim only.
    std::vector<int64_t> out;
    for (int32_t l = before.luck; l < after.luck; ++l) out.push_back(prices.GetLuckUpgradePrice(l));
    for (int32_t l = before.token; l < after.token; ++l) out.push_back(prices.GetTokenUpgradePrice(l));
    for (int32_t l = before.income; l < after.income; ++l) out.push_back(prices.GetIncomeUpgradePrice(l));
    return out;
}

}  // namespace

// Returns 2 for a bad command line, 1 when a check failed, an exception ended the soak or the
// report could not be opened, and 0 when every check passed.
int main(int argc, char** argv) {
    SoakOptions options;
    try {
        options = Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "velmora-soak: " << e.what() << "\n" << Usage();
        return 2;
    }
    // Both live outside the try block because the report and the exit code are made from them
    // after the game is gone.
    std::vector<std::string> failures;
    nlohmann::json summary;
    try {
        fs::path dataDir;
        if (options.dataDir) {
            dataDir = *options.dataDir;
            fs::create_directories(dataDir);
        } else {
            char pattern[] = "/tmp/velmora-soak-XXXXXX";
            if (!mkdtemp(pattern)) throw std::runtime_error("Cannot create a temporary data folder");
            dataDir = pattern;
        }
        const fs::path scratch = dataDir / "soak-check";

        Game::GameBootstrap::Options boot;
        boot.launch.dataDir = dataDir;
        boot.launch.assetRoot = VELMORA_ASSET_ROOT;
        boot.launch.seed = options.seed;
        boot.launch.headless = true;
        boot.ads.seed = options.seed;
        Game::GameBootstrap game(boot);
        game.Boot();
        Game::RandomFingerBot finger(options.seed, game.App().Scenes(), game.GetScreen(),
                                     game.Root().Resolve<Platform::UiHitTester>());
        // The screen choices have a generator of their own, so drawing more or fewer of them does
        // not shift the random numbers the finger uses.
        std::mt19937_64 choices(options.seed ^ 0x50a4);
        // This runner serves only to get through the intro; each level below gets its own. A game
        // scene that is not up by 120 simulated seconds throws and ends the soak.
        Sim::SimRunner(game, finger, Sim::ClaimKind::Plain).ReachGame(120);

        auto& profile = game.Root().Resolve<Game::IHyperCasualPreferencesManager>();
        auto& remote = game.Root().Resolve<Game::IGameRemoteConfigManager>();
        const auto wallStart = std::chrono::steady_clock::now();
        double simulatedSeconds = 0, longestLevel = 0;
        int64_t peakAtMark = 0, rssAtMark = 0;
        int rewardedClaims = 0, cheapestUpgrades = 0, acceptedOffers = 0, purchases = 0;
        // Records the failure and carries on, so one bad level does not hide later ones; the
        // message goes to stderr at once, well before the summary is printed.
        const auto fail = [&](int level, const std::string& what) {
            failures.push_back("level " + std::to_string(level) + ": " + what);
            std::cerr << "velmora-soak: " << failures.back() << "\n";
        };

        // The count is tested between levels only, and one level can add several failures, so the
        // total may end a little above 20.
        for (int played = 1; played <= options.levels && failures.size() < 20; ++played) {
            // Has to be read before PlayLevel, which changes the profile this takes its figures
            // from.
            const Standing before = StandingOf(profile);
            // Three draws per level, always in this order. Adding, removing or reordering one
            // changes the choices a given seed produces from there on.
            const bool rewarded = choices() % 2 == 0, cheapest = choices() % 2 == 0, accept = choices() % 2 == 0;
            rewardedClaims += rewarded;
            cheapestUpgrades += cheapest;
            acceptedOffers += accept;
            // The choices are fixed when a runner is built, so each level needs a new one. It
            // holds only references and three settings; the game and the finger carry on
            // unchanged.
            Sim::SimRunner runner(game, finger, rewarded ? Sim::ClaimKind::Rewarded : Sim::ClaimKind::Plain,
                                  cheapest ? Sim::UpgradeStrategy::Cheapest : Sim::UpgradeStrategy::None,
                                  accept ? Sim::OfferChoice::Accept : Sim::OfferChoice::Decline);
            Sim::LevelRecord record;
            try {
                // PlayLevel returns with the next level's scene already up, so the checks below
                // see the profile after the claim and purchases. After a throw, the memory check
                // and the summary still run.
                record = runner.PlayLevel();
            } catch (const std::exception& e) {
                fail(before.level, e.what());
                break;  // the game is not on a level any more
            }
            purchases += static_cast<int>(record.purchases.size());
            simulatedSeconds += record.simulatedSeconds;
            longestLevel = std::max(longestLevel, record.simulatedSeconds);
            const Standing after = StandingOf(profile);
            if (record.simulatedSeconds > options.levelBoundSeconds)
                fail(before.level, "took " + std::to_string(record.simulatedSeconds) + " simulated seconds, past the bound of " +
                                       std::to_string(options.levelBoundSeconds));
            if (after.level != before.level + 1)
                fail(before.level, "the level number went from " + std::to_string(before.level) + " to " +
                                       std::to_string(after.level));
            if (after.coins < 0) fail(before.level, "coins are negative: " + std::to_string(after.coins));
            const int64_t plain = record.runCoins;
            // Both amounts are accepted whatever was chosen, because a rewarded claim falls back
            // to the plain one when no video pays out. With a claim of 100, a multiplier of 3 and
            // one upgrade priced 80, a change of 220 passes as 300 less 80, and 300 passes as the
            // upgrade got free; 250 fails.
            const std::vector<int64_t> grants = {plain, plain * remote.LevelReportRewardedMultiplier()};
            if (!Sim::CoinChangeFollowsTheRules(after.coins - before.coins, grants, UpgradePrices(remote, before, after)))
                fail(before.level, "coins went from " + std::to_string(before.coins) + " to " +
                                       std::to_string(after.coins) + " with a claim of " + std::to_string(plain) +
                                       " and upgrades " + std::to_string(before.luck) + "/" + std::to_string(before.token) +
                                       "/" + std::to_string(before.income) + " -> " + std::to_string(after.luck) + "/" +
                                       std::to_string(after.token) + "/" + std::to_string(after.income));
            // Checked after every level, so a bad save is reported against the level that left it.
            const StoredProfile stored = LoadStored(dataDir, scratch);
            if (!stored.problems.empty()) fail(before.level, "the stored profile does not load whole: " + stored.problems.front());
            // The loaded copy must agree with the live profile; a difference means the last change
            // did not reach the disk.
            if (stored.standing.level != after.level || stored.standing.coins != after.coins)
                fail(before.level, "the stored profile holds level " + std::to_string(stored.standing.level) + " and " +
                                       std::to_string(stored.standing.coins) + " coins, the game " +
                                       std::to_string(after.level) + " and " + std::to_string(after.coins));
            // Read once, at the mark. If the soak stops earlier, peakAtMark stays 0 and there is
            // no growth check.
            if (played == options.memoryMarkLevel) std::tie(peakAtMark, rssAtMark) = Memory();
            if (options.verbose)
                std::printf("%5d level %-5d id %-3d %7.1f s coins %-9lld %s %s %s\n", played, before.level, record.levelId,
                            record.simulatedSeconds, static_cast<long long>(after.coins), rewarded ? "rewarded" : "plain",
                            cheapest ? "cheapest" : "none", accept ? "accept" : "decline");
        }
        const auto [peakAtEnd, rssAtEnd] = Memory();
        // The peak figure cannot fall, so memory that was used and freed after the mark still
        // counts. With the default allowances, a mark of 200000 kB permits 200000 + 20000 + 8192 =
        // 228192 kB.
        if (peakAtMark > 0 &&
            peakAtEnd > peakAtMark + static_cast<int64_t>(peakAtMark * options.memoryGrowthAllowed) + options.memorySlackKb)
            fail(options.levels, "peak memory grew from " + std::to_string(peakAtMark) + " kB at level " +
                                     std::to_string(options.memoryMarkLevel) + " to " + std::to_string(peakAtEnd) + " kB");
        // Removed separately because a data folder given by the caller is kept and should not
        // retain the copy.
        fs::remove_all(scratch);
        // levels is the number asked for, even when the soak stopped early. The rewarded, cheapest
        // and accepted counts are levels where that choice was drawn, not videos watched or offers
        // unlocked.
        summary = {{"seed", options.seed},
                   {"levels", options.levels},
                   {"levelReached", profile.LevelIndex()},
                   {"simulatedHours", simulatedSeconds / 3600},
                   {"longestLevelSeconds", longestLevel},
                   {"wallSeconds", std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count()},
                   {"peakRssKbAtMark", peakAtMark},
                   {"rssKbAtMark", rssAtMark},
                   {"memoryMarkLevel", options.memoryMarkLevel},
                   {"peakRssKbAtEnd", peakAtEnd},
                   {"rssKbAtEnd", rssAtEnd},
                   {"coins", profile.Coins()},
                   {"drags", finger.Drags()},
                   {"taps", finger.Taps()},
                   {"buttonsPressed", finger.ButtonsPressed()},
                   {"rewardedClaimLevels", rewardedClaims},
                   {"cheapestUpgradeLevels", cheapestUpgrades},
                   {"purchases", purchases},
                   {"acceptedOfferLevels", acceptedOffers},
                   {"failures", failures}};
        // Only the temporary folder is deleted. An exception skips this line, so the folder then
        // stays on disk.
        if (!options.dataDir) fs::remove_all(dataDir);
    } catch (const std::exception& e) {
        // Lands here for setup errors and anything else thrown outside PlayLevel; no summary or
        // report is written in that case.
        std::cerr << "velmora-soak: " << e.what() << "\n";
        return 1;
    }
    const std::string text = summary.dump(2);
    // The file is written before the text goes to stdout, so a report that cannot be opened ends
    // the program without printing the summary.
    if (options.report) {
        std::ofstream out(*options.report);
        if (!out) {
            std::cerr << "velmora-soak: cannot write the report '" << options.report->string() << "'\n";
            return 1;
        }
        out << text << "\n";
    }
    std::cout << text << "\n";
    return failures.empty() ? 0 : 1;
}

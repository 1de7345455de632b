// velmora-sim: boots the whole game with simulated time and no window, and plays levels
// to the end with a scripted finger.
#include "sim_options.h"
#include "sim_runner.h"

#include "game/bots/game_bot.h"
#include "game/flow/game_bootstrap.h"
#include "platform/app/data_folder.h"
#include "utils/time_helper.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace Velmora;

namespace {

std::filesystem::path MakeDataDir(const Sim::SimOptions& options) {
    if (options.dataDir) return Platform::DataFolder::Resolve(*options.dataDir);
    // The profile is saved several times a level, each save synced to disk; a run's
    // throwaway profile lives in memory when the machine has a memory-backed folder, where
    // those syncs cost nothing (on disk they were a sixth of a 300-level run's wall time).
    std::error_code ec;
    const char* parent = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(parent) + "/velmora-sim-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a temporary data folder in " + std::string(parent));
    return pattern;
}

void PrintTable(const std::vector<Sim::LevelRecord>& levels) {
    std::printf("%-6s %-4s %-5s %-6s %-9s %-8s %-5s %-9s %-9s %-9s %s\n", "level", "id", "world", "play", "collected",
                "finished", "slot", "run", "claimed", "coins", "luck/token/income");
    for (const auto& l : levels)
        std::printf("%-6d %-4d %-5d %-6.1f %-9d %-8d x%-4d %-9lld %-9lld %-9lld %d/%d/%d\n", l.levelNumber, l.levelId,
                    l.worldIndex, l.playSeconds, l.tokensCollected, l.tokensAtFinish, l.slotMultiplier,
                    static_cast<long long>(l.runCoins), static_cast<long long>(l.claimedCoins),
                    static_cast<long long>(l.profileCoins), l.luck, l.token, l.income);
}

}  // namespace

int main(int argc, char** argv) {
    Sim::SimOptions options;
    try {
        options = Sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "velmora-sim: " << e.what() << "\n" << Sim::SimUsage();
        return 2;
    }
    if (options.help) {
        std::cout << Sim::SimUsage();
        return 0;
    }
    try {
        const std::filesystem::path dataDir = MakeDataDir(options);
        // A throwaway profile goes when the run ends (it may sit in memory), unless the
        // table below names it for a look; declared before the game, so it goes after it.
        struct ThrowawayFolder {
            std::filesystem::path path;
            ~ThrowawayFolder() {
                std::error_code ec;
                if (!path.empty()) std::filesystem::remove_all(path, ec);
            }
        } throwaway{!options.dataDir && options.report ? dataDir : std::filesystem::path()};
        Game::GameBootstrap::Options boot;
        boot.launch.dataDir = dataDir;
        boot.launch.assetRoot = VELMORA_ASSET_ROOT;
        boot.launch.remoteConfigFile = options.remoteConfig;
        boot.launch.seed = options.seed;
        boot.launch.headless = true;
        boot.ads.seed = options.seed;

        Game::GameBootstrap game(boot);
        // The game's wall clock runs on simulated time from the moment the run starts, so
        // the same seed plays the same way however fast the machine is.
        const auto startedAt = std::chrono::system_clock::now();
        Utils::TimeHelper::SetClockSource([&game, startedAt] {
            const std::chrono::duration<double> played(game.App().GetClock().UnscaledTimeAsDouble());
            return startedAt + std::chrono::duration_cast<std::chrono::system_clock::duration>(played);
        });
        struct ClockReset {
            ~ClockReset() { Utils::TimeHelper::SetClockSource(nullptr); }
        } clockReset;
        game.Boot();
        auto bot = Game::GameBot::Create(options.bot, options.seed);
        Sim::SimRunner runner(game, *bot, options.claim == "rewarded" ? Sim::ClaimKind::Rewarded : Sim::ClaimKind::Plain,
                              options.upgrade == "cheapest" ? Sim::UpgradeStrategy::Cheapest : Sim::UpgradeStrategy::None,
                              options.offers == "accept" ? Sim::OfferChoice::Accept : Sim::OfferChoice::Decline);
        runner.ReachGame(options.maxSeconds);
        std::vector<Sim::LevelRecord> levels;
        for (int i = 0; i < options.levels; ++i) levels.push_back(runner.PlayLevel());

        if (options.report) {
            nlohmann::json report = {{"seed", options.seed}, {"bot", options.bot}, {"claim", options.claim},
                                     {"upgrade", options.upgrade}, {"offers", options.offers},
                                     {"levels", nlohmann::json::array()}};
            for (const auto& l : levels) report["levels"].push_back(l.ToJson());
            if (*options.report == "-") {
                std::cout << report.dump(2) << "\n";
            } else {
                std::ofstream out(*options.report);
                if (!out) throw std::runtime_error("Cannot write report '" + *options.report + "'");
                out << report.dump(2) << "\n";
            }
        } else {
            PrintTable(levels);
            std::cout << "data in " << dataDir.string() << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "velmora-sim: " << e.what() << "\n";
        return 1;
    }
}

// velmora-sim: boots the whole game with simulated time and no window.
#include "sim_options.h"

#include "game/flow/game_bootstrap.h"
#include "game/flow/game_scene_mediator.h"
#include "game/flow/scene_names.h"
#include "platform/app/data_folder.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

using namespace Velmora;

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
        std::filesystem::path dataDir;
        if (options.dataDir) {
            dataDir = Platform::DataFolder::Resolve(*options.dataDir);
        } else {
            char pattern[] = "/tmp/velmora-sim-XXXXXX";
            if (!mkdtemp(pattern)) throw std::runtime_error("Cannot create a temporary data folder");
            dataDir = pattern;
        }
        Game::GameBootstrap::Options boot;
        boot.launch.dataDir = dataDir;
        boot.launch.assetRoot = VELMORA_ASSET_ROOT;
        boot.launch.remoteConfigFile = options.remoteConfig;
        boot.launch.seed = options.seed;
        boot.launch.headless = true;
        boot.ads.seed = options.seed;

        const auto wallStart = std::chrono::steady_clock::now();
        Game::GameBootstrap game(boot);
        game.Boot();
        Platform::Application& app = game.App();
        const double frame = 1.0 / 60.0;
        bool inGame = false;
        while (app.GetClock().UnscaledTimeAsDouble() < options.maxSeconds) {
            app.Frame(frame);
            if (app.Scenes().ActiveScene().Name() == Game::SceneNames::GAME) {
                inGame = true;
                break;
            }
        }
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        nlohmann::json report = {{"dataDir", dataDir.string()},
                                 {"reachedGameScene", inGame},
                                 {"simulatedSeconds", app.GetClock().UnscaledTimeAsDouble()},
                                 {"wallMilliseconds", wallMs}};
        if (options.report) {
            if (*options.report == "-") {
                std::cout << report.dump(2) << "\n";
            } else {
                std::ofstream out(*options.report);
                if (!out) throw std::runtime_error("Cannot write report '" + *options.report + "'");
                out << report.dump(2) << "\n";
            }
        } else {
            std::cout << (inGame ? "Reached the game scene" : "Did not reach the game scene") << " after "
                      << app.GetClock().UnscaledTimeAsDouble() << " s (simulated); data in " << dataDir << "\n";
        }
        return inGame ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "velmora-sim: " << e.what() << "\n";
        return 1;
    }
}

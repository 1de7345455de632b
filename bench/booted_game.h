#pragma once
// The whole game booted headless in a data folder of its own, up to its first level on
// screen; the folder goes with the game. For benchmarks that time the game as it plays.
#include "game/flow/game_bootstrap.h"
#include "game/flow/game_scene_mediator.h"
#include "game/shared/scene_names.h"
#include "platform/scene/scene_system.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace Bench {

class BootedGame {
public:
    // `name` keeps the folders of benchmarks running side by side apart.
    explicit BootedGame(const std::string& name)
        : _dataDir(std::filesystem::temp_directory_path() / ("velmora-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        Velmora::Game::GameBootstrap::Options options;
        options.launch.dataDir = _dataDir;
        options.launch.assetRoot = VELMORA_ASSET_ROOT;
        options.launch.headless = true;
        options.launch.seed = 5;
        _game = std::make_unique<Velmora::Game::GameBootstrap>(options);
        _game->Boot();
        while (!Mediator()) {
            if (_game->App().GetClock().UnscaledTimeAsDouble() > 30) throw std::runtime_error("no level came up");
            _game->App().Frame(1.0 / 60);
        }
    }
    ~BootedGame() {
        _game.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    Velmora::Game::GameBootstrap& Bootstrap() { return *_game; }
    // The level's mediator while the game scene is on, else null.
    Velmora::Game::GameSceneMediator* Mediator() {
        Velmora::Platform::Container* scene = _game->ActiveSceneContainer();
        if (!scene || _game->App().Scenes().ActiveScene().Name() != Velmora::Game::SceneNames::GAME) return nullptr;
        return scene->TryResolve<Velmora::Game::GameSceneMediator>();
    }

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<Velmora::Game::GameBootstrap> _game;
};

}  // namespace Bench

#include "asset_validator/game_rules.h"

#include "game/flow/project_installer.h"
#include "game/game_components.h"

namespace Velmora::Tools {

void AddGameRules(AssetValidator& validator, Platform::ComponentRegistry& registry) {
    Game::RegisterGameComponents(registry);
    validator.AddCheck([](AssetValidator& v) {
        try {
            const auto project = Game::ProjectInstaller::Load(v.Assets());
            (void)project;
        } catch (const std::exception& e) {
            v.Report(Game::ProjectInstaller::AssetPath, e.what());
        }
    });
}

}  // namespace Velmora::Tools

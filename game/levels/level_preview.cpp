/*
 * Finds out which level ids a scene file offers by reading its JSON directly, without building the
 * scene. KnownLevelIds walks the components array to each installer's level table and gathers the
 * ids; Check throws with that list in the message when the wanted id is not among them. A missing
 * components array or level table adds no ids rather than failing.
 */
#include "game/levels/level_preview.h"

#include "platform/assets/asset_database.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Velmora::Game {

namespace {
// These must equal the name RegisterLevelComponents registers and the field name
// LevelLoaderSystemInstaller::Describe declares; otherwise no id is found.
constexpr const char* InstallerType = "LevelLoaderSystemInstaller";
constexpr const char* LevelTable = "_levelPathsById";
}  // namespace

std::vector<int32_t> LevelPreview::KnownLevelIds(Platform::AssetDatabase& assets, std::string_view gameScenePath) {
    const nlohmann::json& scene = assets.LoadJson(gameScenePath);
    std::vector<int32_t> ids;
    const auto components = scene.find("components");
    if (components == scene.end() || !components->is_array()) return ids;
    for (const nlohmann::json& component : *components) {
        // value() throws on anything but an object, so the is_object test has to come first.
        if (!component.is_object() || component.value("type", "") != InstallerType) continue;
        const auto table = component.find(LevelTable);
        if (table == component.end() || !table->is_array()) continue;
        // An entry [7, "a"] gives id 7, while [8, ""] and [9] are passed over; the size test must
        // precede the indexing.
        for (const nlohmann::json& pair : *table) {
            // An entry is [id, path]; one without a path has no level to play.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_string() ||
                pair[1].get<std::string>().empty())
                continue;
            const int32_t id = pair[0].get<int32_t>();
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    }
    return ids;
}

void LevelPreview::Check(Platform::AssetDatabase& assets, std::string_view gameScenePath, int32_t levelId) {
    const std::vector<int32_t> ids = KnownLevelIds(assets, gameScenePath);
    if (std::find(ids.begin(), ids.end(), levelId) != ids.end()) return;
    std::string known;
    for (int32_t id : ids) known += (known.empty() ? "" : ", ") + std::to_string(id);
    throw std::invalid_argument("There is no level with id " + std::to_string(levelId) + " in " +
                                std::string(gameScenePath) + " (level ids: " + (known.empty() ? "none" : known) + ")");
}

}  // namespace Velmora::Game

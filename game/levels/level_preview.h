#pragma once
// A designer's preview: the game plays one chosen level id at every level number, in
// place of the level order and the waiting list (which stays as it is), so a designer can
// play a level without playing through the ones before it. The application container
// holds one only when a front end was asked for it (`velmora --level ID`).
#include <cstdint>
#include <string_view>
#include <vector>

namespace Velmora::Platform {
class AssetDatabase;
}

namespace Velmora::Game {

class LevelPreview {
public:
    explicit LevelPreview(int32_t levelId) : _levelId(levelId) {}
    int32_t LevelId() const { return _levelId; }

    // The level ids with a level in the level table of the game scene at `gameScenePath`
    // (its LevelLoaderSystemInstaller's "_levelPathsById"), in table order.
    static std::vector<int32_t> KnownLevelIds(Platform::AssetDatabase& assets, std::string_view gameScenePath);
    // Throws std::invalid_argument naming the id and the ids there are when the table
    // has no level for `levelId`.
    static void Check(Platform::AssetDatabase& assets, std::string_view gameScenePath, int32_t levelId);

private:
    int32_t _levelId;
};

}  // namespace Velmora::Game

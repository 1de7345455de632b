// Which level ids a designer's preview may ask for: those the game scene's level table
// gives a level, read from the scene itself.
#include "game/levels/level_preview.h"
#include "platform/assets/asset_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Game {
namespace {

TEST(LevelPreview, KnowsTheIdsOfTheLevelTableThatHaveALevel) {
    Platform::AssetDatabase assets(VELMORA_TEST_FIXTURES "/assets");
    // The fixture lists 4 with an empty path: no level to play there.
    EXPECT_EQ(LevelPreview::KnownLevelIds(assets, "Levels/Scenes/Game"), (std::vector<int32_t>{1, 2, 7, 9}));
    EXPECT_NO_THROW(LevelPreview::Check(assets, "Levels/Scenes/Game", 7));
}

TEST(LevelPreview, AnIdWithoutALevelIsRefusedNamingItAndTheIdsThereAre) {
    Platform::AssetDatabase assets(VELMORA_TEST_FIXTURES "/assets");
    for (const int32_t id : {4, 3, 0, -7, 1000}) {
        try {
            LevelPreview::Check(assets, "Levels/Scenes/Game", id);
            ADD_FAILURE() << "level id " << id << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), ("There is no level with id " + std::to_string(id) +
                                    " in Levels/Scenes/Game (level ids: 1, 2, 7, 9)").c_str());
        }
    }
}

TEST(LevelPreview, EveryDefaultLevelCanBePreviewed) {
    Platform::AssetDatabase assets(VELMORA_ASSET_ROOT);
    const std::vector<int32_t> ids = LevelPreview::KnownLevelIds(assets, "Scenes/Game");
    for (int32_t id = 1; id <= 19; ++id)
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "level id " << id;
}

}  // namespace
}  // namespace Velmora::Game

// Tiles by name: the walk over the cell bounds goes x fastest, then y, then z.
#include "utils/tilemap_helper.h"

#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Velmora;
using namespace Velmora::Platform;

namespace {

// Turns a cell into text such as "2,0,0", so a list of matches can be compared as one string.
std::string Cell(const Vector3Int& c) { return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z); }

}  // namespace

TEST(TilesByName, FoundInWalkingOrderInsideTheBounds) {
    SceneSystem scenes;
    Tilemap& map = GameObject::Create(scenes.ActiveScene(), "Grid").AddComponent<Tilemap>();
    auto grass = std::make_shared<const Tile>(Tile{"Grass", ""});
    auto rock = std::make_shared<const Tile>(Tile{"Rock", ""});
    // Set out of walking order on purpose.
    map.SetTile({1, 0, 1}, grass);
    map.SetTile({0, 1, 0}, grass);
    map.SetTile({2, 0, 0}, grass);
    // Negative coordinates make sure the walk starts at the lower bounds and not at zero.
    map.SetTile({-3, -2, 0}, rock);
    map.SetTile({-1, 1, 0}, grass);
    map.SetTile({4, 4, 4}, rock);
    map.SetTile({4, 4, 4}, nullptr);  // cleared: the bounds still reach it

    // For Grass, the layer z = 0 gives (2,0,0) in row y = 0, then x = -1 and x = 0 in row y = 1; z
    // = 1 adds (1,0,1). Rock lists one cell, since the cleared one must not match.
    const struct { const char* name; std::string all; std::string first; } cases[] = {
        {"Grass", "2,0,0 -1,1,0 0,1,0 1,0,1", "2,0,0"},
        {"Rock", "-3,-2,0", "-3,-2,0"},
        {"grass", "", "0,0,0"},  // names match exactly
        {"Sand", "", "0,0,0"},
    };
    for (const auto& c : cases) {
        std::string all;
        for (const auto& m : Utils::TilemapHelper::FindTilesByName(map, c.name)) {
            ASSERT_NE(m.tile, nullptr) << c.name;
            EXPECT_EQ(m.tile->name, c.name);
            all += (all.empty() ? "" : " ") + Cell(m.cell);
        }
        EXPECT_EQ(all, c.all) << c.name;
        const auto first = Utils::TilemapHelper::FindTileByName(map, c.name);
        EXPECT_EQ(Cell(first.cell), c.first) << c.name;
        // A miss reports cell (0,0,0), which is also a valid cell, so only the null tile tells the
        // two apart.
        EXPECT_EQ(first.tile != nullptr, !c.all.empty()) << c.name;
    }
}

TEST(TilesByName, AnEmptyMapHasNothing) {
    SceneSystem scenes;
    // No tile was ever set, so the search must cope with bounds that hold no tiles.
    Tilemap& map = GameObject::Create(scenes.ActiveScene(), "Grid").AddComponent<Tilemap>();
    EXPECT_TRUE(Utils::TilemapHelper::FindTilesByName(map, "Grass").empty());
    EXPECT_EQ(Utils::TilemapHelper::FindTileByName(map, "Grass").tile, nullptr);
}

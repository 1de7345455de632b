/*
 * Places tiles in scattered cells, including negative ones, and checks lookups and the box of
 * bounds around them. The lower bound is inclusive and the upper one exclusive, so a plain loop
 * between them reaches the tiles.
 */
#include "platform/scene/scene_system.h"
#include "platform/tilemap/tilemap.h"

#include <gtest/gtest.h>

using namespace Velmora::Platform;

TEST(TilemapCells, SetGetAndBoundsThatAWalkCovers) {
    SceneSystem scenes;
    Tilemap& map = GameObject::Create(scenes.ActiveScene(), "Grid").AddComponent<Tilemap>();
    auto start = std::make_shared<const Tile>(Tile{"Start", ""});
    auto wall = std::make_shared<const Tile>(Tile{"Wall", ""});
    map.SetTile({2, -1, 0}, wall);
    map.SetTile({-3, 4, 0}, start);
    map.SetTile({0, 0, 0}, wall);
    EXPECT_EQ(map.GetTile({-3, 4, 0})->name, "Start");
    // Two cells share this tile, and a lookup gives the same object back, not a copy.
    EXPECT_EQ(map.GetTile({0, 0, 0}), wall.get());
    EXPECT_EQ(map.GetTile({1, 1, 0}), nullptr);
    EXPECT_EQ(map.CellBoundsMin(), Vector3Int(-3, -1, 0));
    EXPECT_EQ(map.CellBoundsMax(), Vector3Int(3, 5, 1));

    // Walking the bounds x fastest meets every set cell, the wall at (2,-1) first.
    std::vector<std::string> met;
    for (int z = map.CellBoundsMin().z; z < map.CellBoundsMax().z; ++z)
        for (int y = map.CellBoundsMin().y; y < map.CellBoundsMax().y; ++y)
            for (int x = map.CellBoundsMin().x; x < map.CellBoundsMax().x; ++x)
                if (const Tile* t = map.GetTile({x, y, z})) met.push_back(t->name);
    // Rows run from y -1 upwards: the wall at (2,-1), the wall at (0,0), then the start at (-3,4).
    EXPECT_EQ(met, (std::vector<std::string>{"Wall", "Wall", "Start"}));

    map.SetTile({-3, 4, 0}, nullptr);
    EXPECT_EQ(map.GetTile({-3, 4, 0}), nullptr);
    EXPECT_EQ(map.CellBoundsMin(), Vector3Int(-3, -1, 0)) << "clearing keeps the bounds";
    map.CompressBounds();
    // The remaining walls span x 0 to 2 and y -1 to 0, and the upper corner lies one past that.
    EXPECT_EQ(map.CellBoundsMin(), Vector3Int(0, -1, 0));
    EXPECT_EQ(map.CellBoundsMax(), Vector3Int(3, 1, 1));
}

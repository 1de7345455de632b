/*
 * Checks how grid directions become cell steps, for a rectangular and a hexagonal grid. The first
 * test fixes the step of each direction, the second adds one step or a list of steps to a start
 * cell, and the last feeds in values that are no direction.
 */
#include "utils/grid_helper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Velmora::Utils {
namespace {

using Platform::Vector3Int;

TEST(GridHelper, EachDirectionHasItsStep) {
    const struct { RectDirection d; Vector3Int step; } rect[] = {
        {RectDirection::Right, {1, 0, 0}}, {RectDirection::Down, {0, -1, 0}},
        {RectDirection::Left, {-1, 0, 0}}, {RectDirection::Up, {0, 1, 0}},
    };
    for (const auto& c : rect) EXPECT_EQ(GridHelper::GetVectorByDirection(c.d), c.step) << static_cast<int>(c.d);

    // The three parts of a hex step sum to zero, and opposite directions are negatives of each
    // other: Right is (1, -1, 0) and Left is (-1, 1, 0).
    const struct { HexDirection d; Vector3Int step; } hex[] = {
        {HexDirection::TopRight, {1, 0, -1}},   {HexDirection::Right, {1, -1, 0}},
        {HexDirection::BottomRight, {0, -1, 1}}, {HexDirection::BottomLeft, {-1, 0, 1}},
        {HexDirection::Left, {-1, 1, 0}},       {HexDirection::TopLeft, {0, 1, -1}},
    };
    for (const auto& c : hex) EXPECT_EQ(GridHelper::GetVectorByDirection(c.d), c.step) << static_cast<int>(c.d);
}

TEST(GridHelper, AdjacentAddsTheStepsInOrder) {
    // Three different, nonzero coordinates, so a swapped axis or a forgotten start cell shows in
    // the result.
    const Vector3Int start{4, -2, 7};
    EXPECT_EQ(GridHelper::GetAdjacent(start, RectDirection::Down), (Vector3Int{4, -3, 7}));
    EXPECT_EQ(GridHelper::GetAdjacent(start, HexDirection::TopLeft), (Vector3Int{4, -1, 6}));

    // An empty list leaves the cell where it is. Right, Right, Up adds (2, 1, 0) to (4, -2, 7) and
    // gives (6, -1, 7).
    const struct { std::vector<RectDirection> steps; Vector3Int cell; } rect[] = {
        {{}, start},
        {{RectDirection::Right, RectDirection::Right, RectDirection::Up}, {6, -1, 7}},
        {{RectDirection::Left, RectDirection::Right}, start},
    };
    for (const auto& c : rect) EXPECT_EQ(GridHelper::GetAdjacent(start, c.steps), c.cell) << c.steps.size();

    // Right and BottomRight add up to (1, -2, 1), which leads to (5, -4, 8).
    const struct { std::vector<HexDirection> steps; Vector3Int cell; } hex[] = {
        {{}, start},
        {{HexDirection::Right, HexDirection::BottomRight}, {5, -4, 8}},
        {{HexDirection::TopRight, HexDirection::Right, HexDirection::BottomRight, HexDirection::BottomLeft,
          HexDirection::Left, HexDirection::TopLeft}, start},  // walking round a cell comes home
    };
    for (const auto& c : hex) EXPECT_EQ(GridHelper::GetAdjacent(start, c.steps), c.cell) << c.steps.size();
}

// A bad value must throw instead of passing as a step of zero, which would look like a cell being
// its own neighbour.
TEST(GridHelper, ValueOutsideTheDirectionsIsAnError) {
    EXPECT_THROW(GridHelper::GetVectorByDirection(static_cast<RectDirection>(4)), std::out_of_range);
    EXPECT_THROW(GridHelper::GetVectorByDirection(static_cast<HexDirection>(-1)), std::out_of_range);
}

}  // namespace
}  // namespace Velmora::Utils

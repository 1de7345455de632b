/*
 * Checks two rules of the shared tables: both names for the review intervals reach one array, and
 * no listed layer has the number 3.
 */
#include "game/shared/game_values.h"
#include "game/shared/layer_names.h"

#include <gtest/gtest.h>

using namespace Velmora::Game;

TEST(GameValues, ReviewIntervalsAreOneArrayWithTheDefaults) {
    // The array can be written and lives as long as the process, so the test saves the value and
    // puts it back for the tests after it.
    const int saved = DefaultGameValues::ReviewPopupIntervals[1];
    GameValues::ReviewPopupIntervals[1] = 42;
    EXPECT_EQ(DefaultGameValues::ReviewPopupIntervals[1], 42);
    EXPECT_EQ(&GameValues::ReviewPopupIntervals, &DefaultGameValues::ReviewPopupIntervals);
    GameValues::ReviewPopupIntervals[1] = saved;
}

TEST(LayerNames, NumbersLeaveLayerThreeUnused) {
    const int layers[] = {LayerNames::DEFAULT_INT, LayerNames::TRANSPARENT_FX_INT, LayerNames::IGNORE_RAYCAST_INT,
                          LayerNames::WATER_INT, LayerNames::UI_INT, LayerNames::GROUND_INT, LayerNames::PLAYER_INT,
                          LayerNames::ENEMY_INT, LayerNames::OBSTACLE_INT, LayerNames::FINISH_TRIGGER_INT,
                          LayerNames::LENS_INT, LayerNames::TOKEN_INT, LayerNames::CHALLENGE_TRIGGER_INT,
                          LayerNames::TOKEN_FREE_INT, LayerNames::TOKEN_GROUP_INT, LayerNames::PLAYER_TRIGGER_HELPER_INT};
    for (int l : layers) EXPECT_NE(l, 3);
    EXPECT_EQ(LayerNames::PLAYER_TRIGGER_HELPER_INT, 16);
}

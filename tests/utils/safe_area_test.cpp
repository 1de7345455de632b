/*
 * Checks that a rect's anchors become the safe area's edges as fractions of the screen, rewritten
 * only when Refresh finds the screen changed.
 */
#include "utils/safe_area.h"

#include "platform/scene/scene_system.h"
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

using namespace Velmora;

TEST(SafeArea, AnchorsCoverTheSafeAreaInFractionsOfTheScreenAndFollowItsChanges) {
    Platform::SceneSystem scenes;
    Platform::GameObject& go = Platform::GameObject::Create(scenes.ActiveScene(), "View");
    auto& rect = go.AddComponent<Platform::RectTransform>();
    auto& fitter = go.AddComponent<Utils::SafeArea>();
    Platform::Screen screen(1000, 2000);
    fitter.SetScreen(&screen);

    // The bottom edge is 100 / 2000 = 0.05 and the top (100 + 1800) / 2000 = 0.95.
    screen.SetSafeArea({0, 100, 1000, 1800});
    fitter.Refresh();
    EXPECT_FLOAT_EQ(rect.AnchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(rect.AnchorMax().y, 0.95f);
    EXPECT_FLOAT_EQ(rect.AnchorMax().x, 1.0f);

    // Moved by hand as a probe: a needless rewrite would undo it.
    rect.SetAnchorMin({0.5f, 0.5f});
    fitter.Refresh();
    EXPECT_FLOAT_EQ(rect.AnchorMin().x, 0.5f) << "nothing changed on the screen, so nothing is applied";

    // Now 50 / 500 = 0.1 and (50 + 400) / 500 = 0.9.
    screen.SetSize(500, 2000);
    screen.SetSafeArea({50, 0, 400, 2000});
    fitter.Refresh();
    EXPECT_FLOAT_EQ(rect.AnchorMin().x, 0.1f);
    EXPECT_FLOAT_EQ(rect.AnchorMax().x, 0.9f);
}

// The screens around play: coin counter, level title, progress bar and the two hands.
#include "game/ui/drag_and_drop_ui_entity.h"
#include "game/ui/drag_to_play_ui_entity.h"
#include "game/ui/progress_bar_view.h"
#include "game/ui/title_bar_view.h"
#include "platform/ui/image.h"
#include "tests/game/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace Velmora;
using namespace Velmora::Game;
using namespace Velmora::Game::UiTests;

namespace {

// A power of two is exact in binary, so summed frames never drift: 256 of them are exactly one
// second.
constexpr double Frame = 1.0 / 256.0;

// SetCoins alone changes no label. The label is written from the profile at Start and again by
// UpdateCoins, while UpdateCoinsManually writes only the label. The texts pin the coin format:
// 12,345 is 12.345 thousand and rounds to $12.35k, 99,999 rounds up to $100k with no trailing
// zeros, and -5,000 is spelled out in full with the sign before the dollar.
TEST(CoinCounter, ShowsTheProfileCoinsInCoinTextAndCountsByHandWithoutTouchingTheProfile) {
    UiWorld world;
    world.profile.SetCoins(12'345);
    GameView& view = world.AddGameView();
    world.Start();
    EXPECT_EQ(view._coinsTMP->Text(), "$12.35k") << "set when the scene starts";

    view.UpdateCoinsManually(99'999);
    EXPECT_EQ(view._coinsTMP->Text(), "$100k");
    EXPECT_EQ(world.profile.Coins(), 12'345);

    world.profile.SetCoins(-5'000);
    view.UpdateCoins();
    EXPECT_EQ(view._coinsTMP->Text(), "-$5,000");
}

TEST(CoinCounter, EveryChangedCountPopsTheTargetCoinOnceAndSettlesBackToSize) {
    UiWorld world;
    world.profile.SetCoins(100);
    GameView& view = world.AddGameView();
    world.Start();
    Platform::Transform& coin = *view._coinsAnimationTargetTransform;
    // Runs whole frames until at least the given time has passed, so 0.1 s becomes 26 frames, then
    // reads the scale. Time is never reset, which means each call carries on from the moment the
    // last one ended.
    auto scaleAfter = [&](double seconds) {
        for (double t = 0; t < seconds; t += Frame) world.app.Frame(Frame);
        return coin.LocalScale().x;
    };
    EXPECT_FLOAT_EQ(scaleAfter(0.1), 1) << "showing the profile's coins at the start is no arrival";
    view.UpdateCoinsManually(100);
    EXPECT_FLOAT_EQ(scaleAfter(0.05), 1) << "the same count again pops nothing";

    view.UpdateCoinsManually(110);
    EXPECT_NEAR(scaleAfter(GameView::PopUpDuration), GameView::PopScale, 0.02f);
    view.UpdateCoinsManually(120);  // the next coin arrives mid-pop: the pop starts again from size
    EXPECT_NEAR(scaleAfter(GameView::PopUpDuration), GameView::PopScale, 0.02f);
    // The extra 0.05 s carries the clock past the end of the shrink, so the exact comparison with
    // 1 reads a finished animation.
    EXPECT_FLOAT_EQ(scaleAfter(GameView::PopDownDuration + 0.05), 1);
}

TEST(CoinCounter, FlyingCoinsHeadForTheTargetPoint) {
    UiWorld world;
    GameView& view = world.AddGameView();
    const Platform::Vector3 target = view._coinsAnimationTargetTransform->Position();
    const Platform::Vector3 got = view.CoinAnimationTargetPosition();
    EXPECT_FLOAT_EQ(got.x, target.x);
    EXPECT_FLOAT_EQ(got.y, target.y);
    // Were the target at the view's own origin, the two checks above would pass even for a method
    // that returned the wrong point.
    EXPECT_NE(got.x, view.GetTransform().Position().x) << "the target, not the view's own origin";
}

TEST(LevelTitle, IsTheLocalisedLevelWordAndTheNumber) {
    UiWorld world;
    Platform::GameObject& go = world.prefabs->Instantiate("UI/TitleBarView", world.sceneCanvas->GetTransform());
    auto& title = *go.GetComponent<TitleBarView>();
    title.UpdateTitle(12);
    EXPECT_EQ(title._titleTMP->Text(), "Level 12");
    // A key missing from the string table is logged, so an empty log shows that the word really
    // came from the table.
    EXPECT_TRUE(world.log.lines.empty());
}

// At the finish the words and the backing they are written on fade out together, and both
// come back with the next level's title.
TEST(LevelTitle, StepsAsideWithItsBackingAndComesBackForTheNextLevel) {
    UiWorld world;
    auto& title = *world.prefabs->Instantiate("UI/TitleBarView", world.sceneCanvas->GetTransform())
                       .GetComponent<TitleBarView>();
    title.UpdateTitle(2);
    const Platform::TextLabel& words = *title._titleTMP;
    const auto* backing = words.GetGameObject().GetComponent<Platform::Image>();
    ASSERT_TRUE(backing) << "the title is written on nothing";
    // Taken before the fade starts, because the backing has its own alpha in the template. Fading
    // and restoring are both measured against this value and not against 1.
    const float designed = backing->Alpha();
    ASSERT_GT(designed, 0.3f);
    EXPECT_FLOAT_EQ(words.Alpha(), 1);

    title.StepAside();
    // Halfway through, the wide bounds accept different easing curves but reject a fade that jumps
    // at once or has not begun.
    world.app.Advance(TitleBarView::StepAsideDuration / 2, 1.0 / 256);
    EXPECT_GT(words.Alpha(), 0.05f);
    EXPECT_LT(words.Alpha(), 0.95f);
    EXPECT_NEAR(backing->Alpha(), words.Alpha() * designed, 1e-4) << "the backing fades at the words' pace";
    // Half the duration has already run, so a full one more ends well past the fade and the zeros
    // can be compared exactly.
    world.app.Advance(TitleBarView::StepAsideDuration, 1.0 / 256);
    EXPECT_EQ(words.Alpha(), 0);
    EXPECT_EQ(backing->Alpha(), 0) << "an empty backing stays behind";

    title.UpdateTitle(3);
    EXPECT_FLOAT_EQ(words.Alpha(), 1);
    EXPECT_FLOAT_EQ(backing->Alpha(), designed);
}

// Each world builds its own Localization from the folder it is given, so the table on disk has to
// be written before the world is created. That is why the second table gets a second world.
TEST(LevelTitle, TakesTheWordFromTheTableAndShowsAMissingKeyAsItselfLoggedOnce) {
    TempFolder root;
    std::filesystem::create_directories(root.Path() / "Localization");
    // Without the recursive option only the files lying directly in UI are copied, which is enough
    // for the title bar template.
    std::filesystem::copy(GameAssetRoot() / "UI", root.Path() / "UI");
    {
        // The stream is a temporary that closes at the end of this statement, so the table is
        // complete on disk before the world reads it.
        std::ofstream(root.Path() / "Localization/en.json") << R"({ "label_level": "Stage" })";
    }
    UiWorld stage(root.Path());
    auto& title = *stage.prefabs->Instantiate("UI/TitleBarView", stage.sceneCanvas->GetTransform())
                       .GetComponent<TitleBarView>();
    title.UpdateTitle(3);
    EXPECT_EQ(title._titleTMP->Text(), "Stage 3");

    {
        // Opening the file again truncates it, which leaves a valid table with no label_level
        // entry.
        std::ofstream(root.Path() / "Localization/en.json") << R"({ "button_on": "ON" })";
    }
    UiWorld missing(root.Path());
    auto& bare = *missing.prefabs->Instantiate("UI/TitleBarView", missing.sceneCanvas->GetTransform())
                      .GetComponent<TitleBarView>();
    bare.UpdateTitle(3);
    bare.UpdateTitle(4);
    EXPECT_EQ(bare._titleTMP->Text(), "label_level 4");
    // An assertion that stops the test, since the next line indexes the first entry. Two updates
    // with the missing key must leave one line, not two.
    ASSERT_EQ(missing.log.lines.size(), 1u);
    EXPECT_NE(missing.log.lines[0].find("'label_level'"), std::string::npos) << missing.log.lines[0];
}

TEST(ProgressBar, StartsEmptyAndEasesToTheShareDoneInAQuarterSecond) {
    UiWorld world;
    Platform::GameObject& go = world.prefabs->Instantiate("UI/ProgressBarView", world.sceneCanvas->GetTransform());
    world.Start();
    auto& bar = *go.GetComponent<ProgressBarView>();
    Platform::Image& fill = *bar._proceduralImage;
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f) << "emptied when the scene starts";

    bar.InitWithData(9);
    EXPECT_EQ(bar._levelIndexTMP->Text(), "9");

    // Shares outside 0 to 1 are clamped: 5 of 4 would be 1.25 and fills to 1, -1 of 4 would be
    // -0.25 and empties the bar. The cases run on one bar, so the fill goes 0, 0.75, 1, 0, 0.25,
    // moving both up and down.
    const struct {
        float current, total, fill;
    } cases[] = {{3, 4, 0.75f}, {5, 4, 1.0f}, {-1, 4, 0.0f}, {2, 8, 0.25f}};
    for (const auto& c : cases) {
        const float from = fill.FillAmount();
        bar.UpdateProgressBar(c.current, c.total);
        world.app.Advance(0.1, Frame);
        // A case that asks for the fill already shown would not move, so the two checks for
        // movement apply only when there is a distance to cover.
        if (from != c.fill) {
            EXPECT_GT(std::abs(fill.FillAmount() - from), 0.0f) << c.current << "/" << c.total << ": on its way";
            EXPECT_GT(std::abs(fill.FillAmount() - c.fill), 1e-3f) << c.current << "/" << c.total << ": not there yet";
        }
        // Together with the first 0.1 s this makes 0.3 s, just past the quarter second the easing
        // takes.
        world.app.Advance(0.2, Frame);
        EXPECT_NEAR(fill.FillAmount(), c.fill, 1e-5f) << c.current << "/" << c.total;
    }
}

TEST(DragHints, TheDragAndDropHandGoesRoundItsWaypointsEveryTwoSeconds) {
    UiWorld world;
    Platform::GameObject& root = Platform::GameObject::Create(world.sceneCanvas->GetTransform(), "Hint");
    // Kept inactive until the waypoints, the icon reference and the injected services are all in
    // place, then activated as the last step before the path is read.
    root.SetActive(false);
    Platform::GameObject& icon = Platform::GameObject::Create(root.GetTransform(), "TapIcon");
    // An offset other than zero shows that waypoints, which are children of the icon, are
    // converted to the space the icon moves in: (-100, 0) becomes (-90, -20).
    icon.GetTransform().SetLocalPosition({10, -20, 0});
    const Platform::Vector3 waypoints[] = {{-100, 0, 0}, {0, 50, 0}, {100, 0, 0}};
    for (const auto& w : waypoints) Platform::GameObject::Create(icon.GetTransform(), "Waypoint").GetTransform().SetLocalPosition(w);
    auto& hint = root.AddComponent<DragAndDropUIEntity>();
    hint._tapIconTransform = &icon.GetTransform();
    world.prefabs->InjectGameObject(root);
    root.SetActive(true);

    ASSERT_EQ(hint.PathPoints().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(hint.PathPoints()[i].x, waypoints[i].x + 10) << i;
        EXPECT_FLOAT_EQ(hint.PathPoints()[i].y, waypoints[i].y - 20) << i;
    }
    // Smallest distance so far between the hand and each path point, starting from a value that
    // the first frame is sure to beat.
    float closest[3] = {1e9f, 1e9f, 1e9f};
    for (int frame = 0; frame < 510; ++frame) {  // just short of 2 s
        world.app.Frame(Frame);
        const Platform::Vector3 at = icon.GetTransform().LocalPosition();
        for (size_t i = 0; i < 3; ++i) {
            const float dx = at.x - hint.PathPoints()[i].x, dy = at.y - hint.PathPoints()[i].y;
            closest[i] = std::min(closest[i], std::sqrt(dx * dx + dy * dy));
        }
    }
    for (size_t i = 0; i < 3; ++i) EXPECT_LT(closest[i], 2.0f) << "passes waypoint " << i;
    world.app.Advance(0.1, Frame);
    const Platform::Vector3 again = icon.GetTransform().LocalPosition();
    // About 2.09 s have passed, so the second round is under way and the hand must have left the
    // last point at x = 110.
    EXPECT_GT(std::abs(again.x - hint.PathPoints()[2].x), 20.0f) << "starts again rather than resting at the end";

    // The tween moves the icon's transform, so it must not outlive the hierarchy. After this call
    // root, icon and hint are dangling references.
    Platform::Object::DestroyImmediate(&root);
    EXPECT_EQ(world.tweens.ActiveCount(), 0) << "the hand's tween goes with it";
}

// The swing is linear, 150 units in one second and the same back. At 2.25 s the hand is a quarter
// into its third pass: -75 + 0.25 * 150 = -37.5.
TEST(DragHints, TheDragToPlayHandSwingsToSeventyFiveAndBackEverySecond) {
    UiWorld world;
    Platform::GameObject& go = world.prefabs->Instantiate("UI/DragToPlayHint", world.sceneCanvas->GetTransform());
    Platform::Transform& icon = *go.GetComponent<DragToPlayUIEntity>()->_tapIconTransform;
    const float start = icon.LocalPosition().x;
    ASSERT_EQ(start, -75.0f);
    const struct {
        double at;
        float x;
    } cases[] = {{0.5, 0.0f}, {1.0, 75.0f}, {1.5, 0.0f}, {2.0, -75.0f}, {2.25, -37.5f}};
    double now = 0;
    for (const auto& c : cases) {
        // The table holds absolute times, so only the difference to the previous case is advanced.
        world.app.Advance(c.at - now, Frame);
        now = c.at;
        // One frame moves the hand by 150 / 256, about 0.59, so the tolerance allows for being a
        // single frame off.
        EXPECT_NEAR(icon.LocalPosition().x, c.x, 0.75f) << "at " << c.at << " s";
    }
}

}  // namespace

// The settings popup: each switch reads its name on the left and its state on the right,
// a press flips and stores it, and turning vibration on gives one sample haptic.
#include "game/ui/settings_popup_view.h"
#include "tests/game/ui/screens_test_support.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Game;
using namespace Velmora::Game::ScreenTests;

namespace {

// Builds the exact label text to compare with. The zero line height keeps the line break from
// moving down, so name and state share one row at opposite edges.
std::string Line(const std::string& name, const std::string& state) {
    return "<align=left><line-height=0>" + name + "\n<align=right><line-height=0>" + state;
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddGameView();
        world.Start();
    }
    SettingsPopupView& Open() { return world.Popups().ShowPopupView<SettingsPopupView>("SettingsPopupView"); }
    ScreensWorld world;
};

TEST_F(Settings, EachSwitchShowsItsNameLeftAndItsStateRightInTheLanguage) {
    // Set before the popup opens, so the OFF label shows that the state comes from the profile and
    // not from a fixed text.
    world.profile.SetMusic(false);
    SettingsPopupView& p = Open();
    EXPECT_EQ(p._soundButtonText->Text(), Line("Sounds", "ON"));
    EXPECT_EQ(p._musicButtonText->Text(), Line("Music", "OFF"));
    EXPECT_EQ(p._vibrationButtonText->Text(), Line("Vibration", "ON"));
    const auto runs = p._soundButtonText->Runs();
    // Stops the test here on an empty list, since front() and back() are undefined on one.
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().alignment, Platform::TextAlignment::Left);
    EXPECT_EQ(runs.back().alignment, Platform::TextAlignment::Right);
}

TEST_F(Settings, APressFlipsAndStoresOnlyItsOwnSwitch) {
    SettingsPopupView& p = Open();
    ASSERT_TRUE(p._soundButton->Click());
    EXPECT_FALSE(world.profile.Sound());
    EXPECT_TRUE(world.profile.Music());
    EXPECT_EQ(p._soundButtonText->Text(), Line("Sounds", "OFF"));
    ASSERT_TRUE(p._musicButton->Click());
    // The second press brings music back to ON, which covers both directions of the flip while
    // sound stays off.
    ASSERT_TRUE(p._musicButton->Click());
    EXPECT_TRUE(world.profile.Music());
    EXPECT_EQ(p._musicButtonText->Text(), Line("Music", "ON"));
    EXPECT_TRUE(world.vibration.haptics.empty());

    // A second manager over the same store knows nothing of the first one's memory, so a flip kept
    // just in world.profile would fail here.
    PreferencesManager reread(world.store);
    EXPECT_FALSE(reread.Sound()) << "stored at once";
}

TEST_F(Settings, TurningVibrationOnGivesOneLightImpactAndOffGivesNone) {
    SettingsPopupView& p = Open();
    p._vibrationButton->Click();
    EXPECT_FALSE(world.profile.Vibration());
    EXPECT_TRUE(world.vibration.haptics.empty());
    EXPECT_EQ(p._vibrationButtonText->Text(), Line("Vibration", "OFF"));
    p._vibrationButton->Click();
    EXPECT_TRUE(world.profile.Vibration());
    // Vibration starts on, so the two presses go off and then on; a single entry after both shows
    // that the first added nothing.
    EXPECT_EQ(world.vibration.haptics, (Lines{"Light"}));
}

TEST_F(Settings, CloseHidesThePopup) {
    SettingsPopupView& p = Open();
    ASSERT_TRUE(p._closeButton->Click());
    EXPECT_EQ(world.Popups().ActivePopupView(), nullptr);
}

}  // namespace

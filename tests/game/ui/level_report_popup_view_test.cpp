// The level report: what it shows, the two claims and their coin flight, the one grant
// per popup, the way back to the plain claim when a video brings no reward, and where
// the game goes after the coins are stored.
#include "game/ui/level_report_popup_view.h"

#include "game/ui/coin_animation_ui_entity.h"
#include "platform/camera/screen.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui_element_rect.h"
#include "platform/ui/ui_order.h"
#include "tests/game/ui/ui_test_support.h"
#include "utils/coin_helper.h"
#include "utils/time_helper.h"

#include <gtest/gtest.h>

#include <map>

using namespace Velmora;
using namespace Velmora::Game;
using namespace Velmora::Game::UiTests;

namespace {

// Both spans below are whole numbers of these frames: 2.25 s is 576 of them and 1.96875 s is 504.
// A frame length such as 1/60 would round, and the checks placed just before and just after a
// moment could slip to the wrong side.
constexpr double Frame = 1.0 / 256.0;  // exact in binary, so times add up without drift
constexpr double RevealDone = 2.25;     // 2 s wait, 0.25 s scale-up
constexpr double CoinsLanded = 1.0 + 31.0 / 32.0;

// Each test gets a fresh fixture, so profile, remote values and recorded events never carry over.
// Time moves only when a test calls Run or Advance; between those calls clicks and SDK signals
// follow one another at the same instant.
class LevelReport : public ::testing::Test {
protected:
    void SetUp() override {
        gameView = &world.AddGameView();
        world.Start();
    }

    // The amounts reach the popup through the callback that ShowPopupView is given, captured by
    // value. The stored pointer is not cleared when the report closes, so read the popup only
    // until a claim completes and check the world or the game view after that.
    LevelReportPopupView& Open(int64_t coins = 1500, int32_t tokens = 7, int32_t slot = 4) {
        popup = &world.scene->GetPopupController().ShowPopupView<LevelReportPopupView>(
            "LevelReportPopupView", [=](LevelReportPopupView& p) { p.InitWithData(coins, tokens, slot); });
        return *popup;
    }
    void Run(double seconds) { world.app.Advance(seconds, Frame); }
    Platform::Button& ClaimButton() const { return *popup->_claimButton; }
    Platform::Button& RewardedButton() const { return *popup->_claimWithRewardedButton; }
    // An effect without an emitter counts as 0, the same as one with no coins in flight. An
    // expected 0 therefore proves less than an expected 32, which needs both the emitter and its
    // particles.
    int FlyingCoins(const Platform::Ref<CoinAnimationUIEntity>& effect) const {
        const auto* coins = effect->GetGameObject().GetComponent<Platform::ParticleEmitter>();
        return coins ? coins->ParticleCount() : 0;
    }
    // Sends only the reward signal; a test that also wants the video closed must invoke that
    // signal itself. The 1 in the payload is not what gets paid: the tests expect the popup's own
    // multiple, such as 4500 for a claim of 1500.
    void Reward() {
        world.sdk.RewardedVideoRewardReceived.Invoke("rrrrrrrrrrrrrrrr", {"coins", 1}, {});
    }

    UiWorld world;
    GameView* gameView = nullptr;
    LevelReportPopupView* popup = nullptr;
};

// The token count, income and slot multiplier are only displayed. The claim shows the 1500 it was
// given and does not multiply it again by 7, 5 or 4, while the rewarded claim shows 1500 x 3 =
// 4500.
TEST_F(LevelReport, ShowsHowTheCoinsCameAbout) {
    world.profile.SetIncome(5);
    LevelReportPopupView& p = Open(1500, 7, 4);
    EXPECT_EQ(p._tokenAmountTMP->Text(), "x7");
    EXPECT_EQ(p._incomeMultiplierTMP->Text(), "x5");
    EXPECT_EQ(p._slotMultiplierTMP->Text(), "x4");
    EXPECT_EQ(p._claimButtonTMP->Text(), "$1,500<sprite name=\"coin\">");
    EXPECT_EQ(p._claimWithRewardedButtonTMP->Text(), "$4,500<sprite name=\"coin\">");
    EXPECT_EQ(p._claimWithRewardedButtonHintTMP->Text(), "CLAIM x3");
}

TEST_F(LevelReport, TheRewardedAmountStopsAtTheLargestNumberOfCoinsInsteadOfWrapping) {
    // The cases sit on both sides of the limit. INT64_MAX is odd, so its half rounds down and
    // twice that is INT64_MAX - 1, which fits and must be shown exactly; one coin more doubles to
    // 2^63, one past the limit, and must stop at INT64_MAX.
    const struct {
        int32_t multiplier;
        int64_t coins;
        int64_t shown;
    } cases[] = {
        {2, INT64_MAX, INT64_MAX},
        {2, INT64_MAX / 2 + 1, INT64_MAX},
        {INT32_MAX, INT64_MAX / 3, INT64_MAX},
        {2, INT64_MAX / 2, INT64_MAX - 1},
    };
    for (const auto& c : cases) {
        // Set before Open, because the label is read straight after opening with no frame in
        // between.
        world.remote.rewardedMultiplier = c.multiplier;
        LevelReportPopupView& p = Open(c.coins);
        EXPECT_EQ(p._claimWithRewardedButtonTMP->Text(),
                  Utils::CoinHelper::ToCoinString(c.shown) + "<sprite name=\"coin\">")
            << c.multiplier << " x " << c.coins;
    }
}

// The checks close in on the landing of the last coin. Counted from the click, the profile is read
// at 1.0 s, at 1.94875 s and at 1.98875 s, and the grant is due at 1.96875 s, between the last
// two.
TEST_F(LevelReport, PlainClaimFlies32CoinsAndStoresTheCoinsOnceWhenTheLastLands) {
    world.profile.SetCoins(100);
    Open(1500);
    Run(RevealDone + 0.05);
    ASSERT_TRUE(ClaimButton().Interactable());
    ASSERT_TRUE(ClaimButton().Click());
    // The first press must lock both buttons at once, before any frame runs; otherwise two presses
    // within one frame could pay twice.
    EXPECT_FALSE(ClaimButton().Click()) << "a second press while coins fly does nothing";
    EXPECT_FALSE(RewardedButton().Interactable());
    // All 32 particles exist from the moment of the click, though their start is staggered, so the
    // count can be checked without running a frame.
    EXPECT_EQ(FlyingCoins(popup->_claimCoinAnimationUIEntity), 32);
    EXPECT_EQ(world.analytics.events, (Lines{"Claim 7 1500"}));

    Run(1.0);
    const std::string midway = gameView->_coinsTMP->Text();
    EXPECT_NE(midway, "$100") << "the counter counts up while coins land";
    EXPECT_EQ(world.profile.Coins(), 100) << "the profile waits for the last coin";

    Run(CoinsLanded - 1.0 - 0.02);
    EXPECT_EQ(world.profile.Coins(), 100);
    Run(0.04);
    EXPECT_EQ(world.profile.Coins(), 1600);
    EXPECT_EQ(gameView->_coinsTMP->Text(), "$1,600");
    EXPECT_EQ(world.scene->GetPopupController().ActivePopupView(), nullptr) << "the report closes";
    // Three more seconds would be enough for a second flight to land, so an unchanged 1600 shows
    // the grant happened once: 100 + 1500 and nothing after it.
    Run(3.0);
    EXPECT_EQ(world.profile.Coins(), 1600);
    EXPECT_EQ(world.analytics.events.size(), 1u);
}

// The number of coins flown does not depend on the amount. If a zero claim flew none, nothing
// would land to complete it by the usual route; here the flight runs in full and the balance stays
// 40 + 0.
TEST_F(LevelReport, PlainClaimOfNothingStillFliesEveryCoin) {
    world.profile.SetCoins(40);
    Open(0);
    Run(RevealDone + 0.05);
    ClaimButton().Click();
    EXPECT_EQ(FlyingCoins(popup->_claimCoinAnimationUIEntity), 32);
    Run(2.1);
    EXPECT_EQ(world.profile.Coins(), 40);
}

TEST_F(LevelReport, RewardedClaimGrantsTheRemoteMultipleOnceEvenIfTheRewardRepeats) {
    world.remote.rewardedMultiplier = 3;
    world.profile.SetCoins(10);
    // The video is loaded before the popup opens, so no load event reaches the popup. It has to
    // find out the ready state by itself when it is set up.
    world.VideoLoads();
    Open(1500);
    ASSERT_TRUE(RewardedButton().Interactable()) << "a ready video makes the rewarded claim available at once";
    EXPECT_TRUE(popup->_readyIconGo->ActiveSelf());
    EXPECT_FALSE(popup->_loadingIconGo->ActiveSelf());

    RewardedButton().Click();
    EXPECT_EQ(world.host.videosShown, 1);
    EXPECT_EQ(world.log.lines, (Lines{"ShouldShowRewardedVideo: Ok"}));
    // The event is recorded on the press, before any reward has come. It carries the multiplier 3
    // and the full 4500, not the plain 1500.
    EXPECT_EQ(world.analytics.events, (Lines{"ClaimWithRewarded 7 3 4500"}));

    // Taken before the reward so that the comparison below still holds if the clock moves on to
    // the next second in between.
    const int64_t before = Utils::TimeHelper::TotalSeconds(Utils::TimeHelper::Now());
    Reward();
    Reward();
    world.sdk.RewardedVideoClosed.Invoke("rrrrrrrrrrrrrrrr");
    EXPECT_GE(world.profile.LastAdTime(), before);
    EXPECT_TRUE(popup->IsWatchedBefore());
    EXPECT_EQ(FlyingCoins(popup->_claimWithRewardedCoinAnimationUIEntity), 32) << "one flight, not two";
    EXPECT_FALSE(ClaimButton().Interactable()) << "a closed video after the reward gives nothing back";

    Run(RevealDone);  // the plain reveal ends meanwhile and must not reopen the plain claim
    EXPECT_EQ(world.profile.Coins(), 10 + 4500);
    // This reward comes after the report has paid and closed. The wait that follows is longer than
    // a whole flight, so a second grant would show up in the balance.
    Reward();
    Run(2.1);
    EXPECT_EQ(world.profile.Coins(), 10 + 4500);
}

// While the video plays its reward may still come, so a plain claim pressed meanwhile
// (a stale button, a second finger, a script) is refused and the reward pays in full.
TEST_F(LevelReport, ThePlainClaimIsRefusedWhileARewardedVideoPlays) {
    world.remote.rewardedMultiplier = 3;
    world.profile.SetCoins(0);
    world.VideoLoads();
    Open(1500);
    Run(RevealDone + 0.05);
    ASSERT_TRUE(ClaimButton().Interactable());
    RewardedButton().Click();
    ASSERT_EQ(world.host.videosShown, 1);
    // Calls the handler directly, since the button is already locked and a click would not get
    // through. This proves the handler refuses by its own state and does not rely on the button
    // being disabled.
    popup->OnClaimButtonClicked();
    EXPECT_TRUE(popup->IsWaitingForRewardedVideo());
    EXPECT_FALSE(popup->IsClaimed()) << "nothing paid out while the video plays";
    EXPECT_EQ(FlyingCoins(popup->_claimCoinAnimationUIEntity), 0);

    Reward();
    world.sdk.RewardedVideoClosed.Invoke("rrrrrrrrrrrrrrrr");
    Run(CoinsLanded + 0.05);
    EXPECT_EQ(world.profile.Coins(), 4500) << "the rewarded multiple, not the plain amount";
    EXPECT_EQ(world.analytics.events, (Lines{"ClaimWithRewarded 7 3 4500"})) << "no plain claim was sent";
}

// A rewarded claim that brings no reward leaves the player a way on: the plain claim.
TEST_F(LevelReport, AVideoThatBringsNoRewardGivesThePlainClaimBack) {
    // Each row carries the signal that ends the attempt. The lambdas capture nothing, so they
    // convert to plain function pointers. The last row does nothing because the press alone must
    // discover that there is no video and give the plain claim back.
    const struct {
        const char* outcome;
        bool videoReady;
        void (*happen)(UiWorld&);
    } cases[] = {
        {"closed without a reward", true, [](UiWorld& w) { w.sdk.RewardedVideoClosed.Invoke("rrrrrrrrrrrrrrrr"); }},
        {"failed to play", true, [](UiWorld& w) { w.sdk.RewardedVideoPlayFailed.Invoke("rrrrrrrrrrrrrrrr", "broken"); }},
        {"failed to load", true, [](UiWorld& w) { w.sdk.RewardedVideoFailed.Invoke("rrrrrrrrrrrrrrrr", "no fill"); }},
        {"none to show", false, [](UiWorld&) {}},
    };
    for (const auto& c : cases) {
        // Every outcome gets its own world, so a claim or an ad state from one row cannot help the
        // next one pass. The fixture's own world is not used here.
        UiWorld w;
        w.AddGameView();
        w.Start();
        w.profile.SetCoins(0);
        // A stale ready state on the button (the video went away unannounced) is how
        // the press can happen with nothing to show.
        w.VideoLoads();
        if (!c.videoReady) w.sdk.rewardedAvailable = false;
        auto& p = w.scene->GetPopupController().ShowPopupView<LevelReportPopupView>(
            "LevelReportPopupView", [](LevelReportPopupView& v) { v.InitWithData(1500, 7, 4); });
        // The reveal has to be over before the press. Only then can the plain claim be expected
        // back at the very moment the video fails, with no frame run in between.
        w.app.Advance(RevealDone + 0.05, Frame);
        p._claimWithRewardedButton->Click();
        // Left out when there is no video: the press itself has already given the plain claim
        // back, so the button is enabled by now.
        if (c.videoReady) {
            EXPECT_FALSE(p._claimButton->Interactable()) << c.outcome << ": nothing to press while the video plays";
        }
        c.happen(w);
        EXPECT_TRUE(p._claimButton->Interactable()) << c.outcome;
        EXPECT_FALSE(p._claimWithRewardedButton->Interactable()) << c.outcome << ": no video is ready";
        EXPECT_TRUE(p._loadingIconGo->ActiveSelf()) << c.outcome;

        p._claimButton->Click();
        // The reward arrives while the plain coins are still flying. The plain claim has settled
        // the payout, so the balance must end at 1500, neither the rewarded 4500 nor 6000 for
        // both.
        w.sdk.RewardedVideoRewardReceived.Invoke("rrrrrrrrrrrrrrrr", {"coins", 1}, {});  // late, after the choice
        w.app.Advance(2.1, Frame);
        EXPECT_EQ(w.profile.Coins(), 1500) << c.outcome << ": the plain amount, once";
    }
}

// Giving the plain claim back must not skip its reveal. The video closes at time zero, when the
// button has scale 0, so enabling it then would leave an invisible button that can be pressed. The
// scale of 1 checked at the end shows the reveal still ran to its end.
TEST_F(LevelReport, ARewardedClaimPressedBeforeTheRevealGetsThePlainClaimOnlyWhenItIsRevealed) {
    world.VideoLoads();
    Open(1500);
    RewardedButton().Click();
    world.sdk.RewardedVideoClosed.Invoke("rrrrrrrrrrrrrrrr");
    EXPECT_FALSE(ClaimButton().Interactable()) << "still hidden (scale 0)";
    Run(RevealDone + 0.05);
    EXPECT_TRUE(ClaimButton().Interactable());
    EXPECT_FLOAT_EQ(ClaimButton().GetTransform().LocalScale().x, 1.0f);
}

TEST_F(LevelReport, WithNoVideoThePlainClaimIsRevealedAfterTwoAndAQuarterSecondsAndWorks) {
    world.profile.SetCoins(0);
    Open(700);
    EXPECT_FALSE(RewardedButton().Interactable());
    EXPECT_TRUE(popup->_loadingIconGo->ActiveSelf());
    EXPECT_FALSE(popup->_readyIconGo->ActiveSelf());
    EXPECT_FALSE(ClaimButton().Click()) << "not pressable before the reveal";
    // 2.1 s falls inside the scale-up, which runs from 2.0 to 2.25 s, so the button is growing but
    // still locked. The next 0.2 s brings the time to 2.3 s, past the end of the reveal.
    Run(2.1);
    EXPECT_FALSE(ClaimButton().Interactable());
    Run(0.2);
    ASSERT_TRUE(ClaimButton().Click());
    Run(2.1);
    EXPECT_EQ(world.profile.Coins(), 700);
}

TEST_F(LevelReport, AVideoThatLoadsLaterOpensTheRewardedClaimAndAFailedLoadClosesIt) {
    Open();
    EXPECT_FALSE(RewardedButton().Interactable());
    world.VideoLoads();
    EXPECT_TRUE(RewardedButton().Interactable());
    EXPECT_TRUE(popup->_readyIconGo->ActiveSelf());
    // Availability is dropped before the failure signal is sent, so the popup finds no video
    // whether it goes by the signal or asks the SDK.
    world.sdk.rewardedAvailable = false;
    world.sdk.RewardedVideoFailed.Invoke("rrrrrrrrrrrrrrrr", "expired");
    EXPECT_FALSE(RewardedButton().Interactable());
    EXPECT_TRUE(popup->_loadingIconGo->ActiveSelf());
}

// A load event normally opens the rewarded claim, as the test above shows. Once the plain claim is
// taken it must be ignored, or the same report could be claimed a second time.
TEST_F(LevelReport, AfterThePlainClaimALoadedVideoDoesNotReopenTheRewardedClaim) {
    Open();
    Run(RevealDone + 0.05);
    ClaimButton().Click();
    world.VideoLoads();
    EXPECT_FALSE(RewardedButton().Interactable());
}

// The counts are read about 0.26 s and 0.51 s after the last coin lands. Home continues once
// between the two readings; the other options have not continued by the second, though the report
// has closed in every case.
TEST_F(LevelReport, ContinuingFollowsTheUpgradeOption) {
    const struct {
        UpgradeOption option;
        int continuesAfterAQuarter;
        int continuesAfterHalf;
    } cases[] = {{UpgradeOption::LevelEnd, 0, 0},
                 {UpgradeOption::Home, 0, 1},
                 {static_cast<UpgradeOption>(7), 0, 0}};  // unknown: the default, never stuck
    for (const auto& c : cases) {
        UiWorld w;
        w.AddGameView();
        w.Start();
        w.ab.upgradeOption = c.option;
        auto& p = w.scene->GetPopupController().ShowPopupView<LevelReportPopupView>(
            "LevelReportPopupView", [](LevelReportPopupView& v) { v.InitWithData(10, 1, 1); });
        w.app.Advance(RevealDone + 0.05, Frame);
        p._claimButton->Click();
        w.app.Advance(CoinsLanded + 0.01, Frame);
        const int option = static_cast<int>(c.option);
        EXPECT_EQ(w.scene->GetPopupController().ActivePopupView(), nullptr) << option << ": the report closes";
        w.app.Advance(0.25, Frame);
        EXPECT_EQ(w.host.continues, c.continuesAfterAQuarter) << option;
        w.app.Advance(0.25, Frame);
        EXPECT_EQ(w.host.continues, c.continuesAfterHalf) << option;
    }
}

TEST_F(LevelReport, TheChallengeOfferProgressCountsUpFromThePreviousShare) {
    // The profile already holds the new share when the popup opens, so the starting label is that
    // share less one step of 0.3: 1.0 gives %70 and 0.6 gives %30. A full share ends on the word
    // instead of %100.
    const struct {
        float ratio;
        const char* start;
        const char* end;
    } cases[] = {{1.0f, "%70", "UNLOCKED"}, {0.6f, "%30", "%60"}};
    for (const auto& c : cases) {
        UiWorld w;
        w.AddGameView();
        w.Start();
        w.remote.showChallengeOffers = true;
        w.remote.progressionPercentage = 0.3f;
        w.profile.IncreaseChallengeOfferProgressionRatio(c.ratio);
        w.host.nextOfferId = 2;
        w.host.iconPath = "Sprites/Offers/Casino";
        auto& p = w.scene->GetPopupController().ShowPopupView<LevelReportPopupView>(
            "LevelReportPopupView", [](LevelReportPopupView& v) { v.InitWithData(10, 1, 1); });
        EXPECT_EQ(p._progressionTMP->Text(), c.start) << c.ratio;
        EXPECT_TRUE(p._progressionPanelGo->ActiveSelf());
        EXPECT_EQ(p._progressionIconImage->Sprite(), "Sprites/Offers/Casino");
        w.app.Advance(0.9, Frame);
        EXPECT_EQ(p._progressionTMP->Text(), c.start) << c.ratio << ": waits a second";
        // Brings the total to 2.6 s, by which time the one-second wait and the count are both
        // over. The label, the bar and the icon must then agree on the same share.
        w.app.Advance(1.7, Frame);
        EXPECT_EQ(p._progressionTMP->Text(), c.end) << c.ratio;
        EXPECT_NEAR(p._progressionBarImage->FillAmount(), c.ratio, 1e-4) << c.ratio;
        EXPECT_NEAR(p._progressionIconImage->FillAmount(), c.ratio, 1e-4) << c.ratio;
    }
}

TEST_F(LevelReport, NoPendingOfferHidesTheProgressPanel) {
    world.remote.showChallengeOffers = true;
    // An id of -1 stands for no pending offer. Offers stay switched on in the remote values, so it
    // is the missing offer alone that hides the panel.
    world.host.nextOfferId = -1;
    Open();
    EXPECT_FALSE(popup->_progressionPanelGo->ActiveSelf());
}

// On a phone's screen, from the top: the figures, the progress band when an offer is
// pending, then the claims. Without the band the panel closes up where it stood instead of
// leaving an empty strip between the figures and the claims.
TEST(LevelReportLayout, NoEmptyStripPartsTheFiguresFromTheClaims) {
    for (const bool pending : {true, false}) {
        // Declared before the world because the container is given its address. Locals are
        // destroyed in reverse order, so the screen outlives everything that may still use it.
        Platform::Screen screen{540, 960};
        UiWorld w;
        w.container.Bind<Platform::Screen>().FromInstance(&screen);
        w.AddGameView();
        w.Start();
        w.remote.showChallengeOffers = true;
        w.host.nextOfferId = pending ? 2 : -1;
        auto& p = w.Popups().ShowPopupView<LevelReportPopupView>(
            "LevelReportPopupView", [](LevelReportPopupView& v) { v.InitWithData(10, 1, 1); });
        w.app.Advance(RevealDone + 0.05, Frame);
        ASSERT_EQ(p._progressionPanelGo->ActiveSelf(), pending);
        const Platform::Transform* panel = p._progressionPanelGo->GetTransform().Parent();
        ASSERT_TRUE(panel);
        const Platform::Transform* stats = panel->Find("Stats");
        ASSERT_TRUE(stats);
        auto rect = [&](const Platform::GameObject& o) { return Platform::UiElementRect(o, screen); };
        const Platform::Rect box = rect(panel->GetGameObject());
        // The column is listed from top to bottom and only neighbours are compared. With no offer
        // pending the progress entry is left out, which makes the figures and the hint neighbours,
        // held to the same limit as any other pair.
        std::vector<std::pair<const char*, Platform::Rect>> column{{"the figures", rect(stats->GetGameObject())}};
        if (pending) column.emplace_back("the progress", rect(*p._progressionPanelGo));
        column.emplace_back("the rewarded claim's hint", rect(p._claimWithRewardedButtonHintTransform->GetGameObject()));
        column.emplace_back("the rewarded claim", rect(p._claimWithRewardedButton->GetGameObject()));
        column.emplace_back("the plain claim", rect(p._claimButton->GetGameObject()));
        for (size_t i = 1; i < column.size(); ++i) {
            const Platform::Rect& above = column[i - 1].second;
            const Platform::Rect& below = column[i].second;
            // A rectangle's y is its lower edge, so this is the lower edge of the upper item minus
            // the top of the lower one. With 500 above and an item at 400 that is 80 high, the gap
            // is 500 - 480 = 20; a negative gap is an overlap.
            const float gap = above.y - (below.y + below.height);  // screen y goes up
            // One pixel of overlap is allowed for rounding. The upper limit is a share of the
            // panel's height, not a pixel count, so it scales with the panel.
            EXPECT_GE(gap, -1.0f) << column[i].first << " overlaps " << column[i - 1].first;
            EXPECT_LT(gap, box.height * 0.12f) << "an empty strip of " << gap << " px between " << column[i - 1].first
                                               << " and " << column[i].first << (pending ? "" : " (no offer pending)");
        }
        EXPECT_GE(column.back().second.y, box.y) << "the plain claim leaves the panel";
        EXPECT_LT(column.back().second.y - box.y, box.height * 0.12f) << "an empty strip under the plain claim";
    }
}

TEST_F(LevelReport, APopupGoneWithItsSceneNoLongerHearsTheAdManager) {
    world.VideoLoads();
    world.profile.SetCoins(0);
    Open(1500);
    // The popup never gets its normal closing here, so its subscriptions must end with the object
    // itself. A handler left behind would run on a popup that no longer exists when the signals
    // below are sent.
    world.scene->GetPopupController().Dispose();  // the scene goes without hiding the popup
    // A frame of zero length lets the engine take a turn after the disposal without moving any
    // timer.
    world.app.Frame(0.0);
    Reward();
    world.VideoLoads();
    Run(2.1);
    EXPECT_EQ(world.profile.Coins(), 0);
}

// The coins on a phone's screen: they appear about the claim button, each flies to the
// counter's coin and ends there, and the counter counts one step per coin that has
// landed, never ahead of the coins.
class CoinFlight : public ::testing::Test {
protected:
    void SetUp() override {
        world.container.Bind<Platform::Screen>().FromInstance(&screen);
        world.profile.SetCoins(0);
        gameView = &world.AddGameView();
        world.Start();
        // 3200 coins over 32 particles make each landing worth exactly 100, so the counter's text
        // can be worked out from the number of arrivals with no rounding.
        popup = &world.Popups().ShowPopupView<LevelReportPopupView>(
            "LevelReportPopupView", [](LevelReportPopupView& p) { p.InitWithData(3200, 7, 4); });
        world.app.Advance(RevealDone + 0.05, Frame);
    }
    Platform::Rect RectOf(const Platform::GameObject& go) const { return Platform::UiElementRect(go, screen); }

    // Must stay above the world: members are destroyed in reverse order, and the world's container
    // holds this object's address.
    Platform::Screen screen{540, 960};
    UiWorld world;
    GameView* gameView = nullptr;
    LevelReportPopupView* popup = nullptr;
};

TEST_F(CoinFlight, CoinsSetOutAboutTheClaimAndEndInsideTheCounterTarget) {
    const Platform::Rect target = RectOf(gameView->_coinsAnimationTargetTransform->GetGameObject());
    const Platform::Rect button = RectOf(popup->_claimButton->GetGameObject());
    ASSERT_GT(glm::length(target.Center() - button.Center()), 300.0f) << "the fixture needs a real flight";
    // The spread radius is given in UI units, while the rectangles and particle positions are
    // compared in screen pixels, so it is scaled before use.
    const float spread = CoinAnimationUIEntity::SpreadRadius * Platform::UiUnitScale(popup->_claimButton->GetGameObject(), screen);

    ASSERT_TRUE(popup->_claimButton->Click());
    // Held as a Ref because the emitter goes away with the popup. The Ref then tests false, which
    // ends the loop below and guards the last particle check; a raw pointer would dangle.
    const Platform::Ref<const Platform::ParticleEmitter> coins =
        popup->_claimCoinAnimationUIEntity->GetGameObject().GetComponent<Platform::ParticleEmitter>();
    ASSERT_TRUE(coins);
    ASSERT_EQ(coins->Space(), Platform::ParticleSpace::Ui);
    // Both live outside the loop so that they outlast the emitter. The first proves that the check
    // on landed coins ran at least once, and the second keeps the last number of arrivals read.
    int landedSeen = 0, landed = 0;
    for (double t = 0; t < CoinsLanded + 0.1; t += Frame) {
        world.app.Frame(Frame);
        if (!coins) break;  // the popup closes once the claim completes and takes its coins along
        for (const Platform::Particle& p : coins->Particles()) {
            if (p.age < 0) continue;  // not begun
            const Platform::Vector2 at{p.position.x, p.position.y};
            if (p.age < CoinAnimationUIEntity::FadeInDuration) {
                EXPECT_LE(glm::length(at - button.Center()), spread + 1) << "a coin appears away from the claim";
            }
            if (p.age >= CoinAnimationUIEntity::FadeInDuration + CoinAnimationUIEntity::FlightDuration) {
                EXPECT_TRUE(target.Contains(at)) << "a landed coin at " << at.x << ", " << at.y << " is off the counter";
                ++landedSeen;
            }
        }
        // The counter shows exactly the coins that have landed.
        landed = coins->Arrivals();
        // At 32 the claim completes, so the step-by-step check stops there and the profile check
        // at the end covers the total. With 7 landed, for example, the counter must read 700
        // coins.
        if (landed < 32) {
            EXPECT_EQ(gameView->_coinsTMP->Text(), Utils::CoinHelper::ToCoinString(100 * landed)) << landed << " landed";
        }
    }
    EXPECT_GT(landedSeen, 0);
    // The count is read only while the emitter exists. If the popup closed before the last arrival
    // could be read, this would stay at 31 or less.
    EXPECT_EQ(landed, 32) << "the coins were gone before the last one landed";
    if (coins) {
        EXPECT_EQ(coins->ParticleCount(), 0) << "every coin is gone once the claim completes";
    }
    EXPECT_EQ(world.profile.Coins(), 3200);
}

// Either claim's coins set out over both claim buttons and everything on them: the
// rewarded claim's coins once drew under the plain claim button below it.
TEST_F(CoinFlight, BothClaimsCoinsDrawOverBothClaimButtons) {
    // Gathered once, before any click, since only the stacking order matters and no coin needs to
    // be in flight. Objects that are not visited have no entry, which is why the effect is looked
    // up and checked before use.
    std::map<const Platform::GameObject*, Platform::UiPlace> places;  // what is on screen, where it stacks
    Platform::ForEachUiObject(world.app.Scenes(), [&](Platform::GameObject& o, const Platform::UiPlace& place) {
        places[&o] = place;
    });
    const struct {
        const char* name;
        const Platform::Ref<CoinAnimationUIEntity>& effect;
    } claims[] = {{"rewarded claim", popup->_claimWithRewardedCoinAnimationUIEntity},
                  {"plain claim", popup->_claimCoinAnimationUIEntity}};
    for (const auto& claim : claims) {
        ASSERT_TRUE(claim.effect) << claim.name;
        const auto coins = places.find(&claim.effect->GetGameObject());
        ASSERT_NE(coins, places.end()) << "the " << claim.name << "'s coins are not on screen";
        int checked = 0;
        for (const Platform::Button* button : {popup->_claimWithRewardedButton.Get(), popup->_claimButton.Get()}) {
            ASSERT_TRUE(button);
            for (const auto& [part, place] : places) {
                // Skips whatever lies outside the button, and also the claim's own effect and its
                // children, which would otherwise be compared with themselves and could not be
                // above.
                if (!part->GetTransform().IsChildOf(button->GetTransform()) ||
                    part->GetTransform().IsChildOf(claim.effect->GetTransform()))
                    continue;
                ++checked;
                EXPECT_TRUE(coins->second.IsAbove(place)) << "the " << claim.name << "'s coins draw under "
                                                          << part->Name() << " of " << button->GetGameObject().Name();
            }
        }
        // The two buttons alone would give 2, so more than 2 means that at least one part on them,
        // such as a label, was compared as well. Without this, an empty search would pass.
        EXPECT_GT(checked, 2) << "the claim buttons were not found on screen";
    }
}

TEST_F(CoinFlight, CoinsGoneWithTheirEffectStillCompleteTheClaim) {
    ASSERT_TRUE(popup->_claimButton->Click());
    world.app.Advance(0.3, Frame);
    // Removes the coins at 0.3 s, long before the last one is due at about 1.97 s, so the full
    // number of arrivals can never be reached. The claim must notice that the emitter is empty and
    // store all 3200, not just the share that landed.
    popup->_claimCoinAnimationUIEntity->GetGameObject().GetComponent<Platform::ParticleEmitter>()->Clear();
    world.app.Advance(0.1, Frame);
    EXPECT_EQ(world.profile.Coins(), 3200) << "the claim waited for coins that were no longer there";
}

}  // namespace

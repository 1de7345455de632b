// The two upgrade screens: which button sells for coins and which offers a video, what a
// purchase and a video reward change, the pulse and the flourish, the home screen's
// placement switch and its two other buttons, and the popup's way on to the next level.
#include "game/ui/challenge_offer_popup_view.h"
#include "game/ui/home_view.h"
#include "game/ui/settings_popup_view.h"
#include "game/ui/upgrade_button_ui_entity.h"
#include "game/ui/upgrade_popup_view.h"
#include "tests/game/ui/screens_test_support.h"
#include "utils/time_helper.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Game;
using namespace Velmora::Game::ScreenTests;

namespace {

using ButtonType = UpgradeButtonUIEntity::ButtonType;

// How a button reads on screen: "coin" (buy for coins), "video" or "off" (cannot buy).
std::string ModeOf(const UpgradeButtonUIEntity& b) {
    // Reads four separate signs of a button's state. A mode is reported when they agree, and a
    // half-updated button falls through to "inconsistent", so a test fails with that word instead
    // of accepting a button that looks right and acts wrong.
    const bool interactable = b._upgradeButton->Interactable();
    const bool coins = b._withCoinsGo->ActiveSelf();
    const bool video = b._withRewardedVideoGo->ActiveSelf();
    if (interactable && video && !coins && b.CurrentButtonType() == ButtonType::RewardedVideo) return "video";
    if (interactable && coins && !video && b.CurrentButtonType() == ButtonType::Coin) return "coin";
    // An unbuyable button keeps its coin face, with title, price and both icons dimmed to half.
    // Comparing with == works because 0.5 has an exact float value.
    if (!interactable && coins && !video && b._titleTMP->Alpha() == 0.5f && b._priceTMP->Alpha() == 0.5f &&
        b._upIconImage->Alpha() == 0.5f && b._coinIconImage->Alpha() == 0.5f)
        return "off";
    return "inconsistent";
}

std::string Modes(const UpgradePopupView& p) {
    // Joins the modes in the fixed order luck, token, income: "off coin off" means that just the
    // token upgrade can be bought.
    return ModeOf(*p._luckUIEntity) + " " + ModeOf(*p._tokenUIEntity) + " " + ModeOf(*p._incomeUIEntity);
}

UpgradePopupView& OpenUpgradePopup(ScreensWorld& w) {
    return w.Popups().ShowPopupView<UpgradePopupView>("UpgradePopupView");
}

class UpgradeScreen : public ::testing::Test {
protected:
    void SetUp() override {
        gameView = &world.AddGameView();
        world.Start();
    }
    ScreensWorld world;
    GameView* gameView = nullptr;
};

// With 100 coins against prices of 150, 90 and 1000, token can be bought, so luck gets no video.
// With 50 coins nothing can, and luck offers one, being the last item bought, at level 3, with a
// video ready. The rows after that take away the video, the level or the last item, and the offer
// goes with it. The row with 90 coins pins the boundary: a price equal to the purse is affordable.
TEST(UpgradeButtons, OfferAVideoOnlyWhenNothingIsAffordableForTheLastItemBoughtAboveLevelOne) {
    using Option = UpgradeButtonRewardedVideoOption;
    const struct {
        const char* what;
        int64_t coins;
        int64_t luckPrice, tokenPrice, incomePrice;
        UpgradeItem last;
        int32_t luckLevel;
        Option option;
        bool videoReady;
        const char* modes;  // luck, token, income
    } cases[] = {
        {"another upgrade is affordable", 100, 150, 90, 1000, UpgradeItem::Luck, 3, Option::NextRound, true,
         "off coin off"},
        {"nothing affordable, luck last bought", 50, 150, 90, 1000, UpgradeItem::Luck, 3, Option::NextRound, true,
         "video off off"},
        {"no video ready", 50, 150, 90, 1000, UpgradeItem::Luck, 3, Option::NextRound, false, "off off off"},
        {"upgrade level 1", 50, 150, 90, 1000, UpgradeItem::Luck, 1, Option::NextRound, true, "off off off"},
        {"luck was not the last bought", 50, 150, 90, 1000, UpgradeItem::Income, 3, Option::NextRound, true,
         "off off off"},
        {"nothing bought yet", 50, 150, 90, 1000, UpgradeItem::Unknown, 3, Option::Suddenly, true, "off off off"},
        {"exactly the price is affordable", 90, 150, 90, 1000, UpgradeItem::Luck, 3, Option::NextRound, true,
         "off coin off"},
        {"all affordable", 5000, 150, 90, 1000, UpgradeItem::Luck, 3, Option::NextRound, true, "coin coin coin"},
    };
    for (const auto& c : cases) {
        // A fresh world per row, so that coins, levels and a loaded video do not leak from one row
        // into the next.
        ScreensWorld w;
        w.AddGameView();
        w.Start();
        w.profile.SetCoins(c.coins);
        w.profile.SetLuck(c.luckLevel);
        w.profile.UpdateLastUpgradeItem(c.last);
        // Prices are looked up by the current level, so luck's price sits under the row's luck
        // level and the other two under 1, where a new profile starts. Under a wrong key the
        // lookup would answer -1, not for sale.
        w.remote.luckPrices = {{c.luckLevel, c.luckPrice}};
        w.remote.tokenPrices = {{1, c.tokenPrice}};
        w.remote.incomePrices = {{1, c.incomePrice}};
        w.ab.rewardedVideoOption = c.option;
        // Loaded before the popup opens, so the modes read below are those of the opening itself,
        // with no later update involved.
        if (c.videoReady) w.VideoLoads();
        UpgradePopupView& p = OpenUpgradePopup(w);
        EXPECT_EQ(Modes(p), c.modes) << c.what;
    }
}

TEST(UpgradeButtons, ABuyInTheSameRoundWithdrawsTheVideoUnlessTheOptionIsSuddenly) {
    using Option = UpgradeButtonRewardedVideoOption;
    for (const Option option : {Option::NextRound, Option::Suddenly}) {
        ScreensWorld w;
        w.AddGameView();
        w.Start();
        // Luck costs 40 at level 2 and 500 at level 3: after one purchase nothing is affordable.
        w.profile.SetCoins(60);
        w.profile.SetLuck(2);
        // The purchase leaves 60 - 40 = 20 coins against a next price of 500. Token and income
        // have no listed price and answer -1, so they do not count as affordable and cannot block
        // the video.
        w.remote.luckPrices = {{2, 40}, {3, 500}};
        w.ab.rewardedVideoOption = option;
        // With a video ready from the start, an "off" after the purchase must come from the option
        // and not from a missing video.
        w.VideoLoads();
        UpgradePopupView& p = OpenUpgradePopup(w);
        ASSERT_EQ(ModeOf(*p._luckUIEntity), "coin");
        ASSERT_TRUE(p._luckUIEntity->_upgradeButton->Click());
        EXPECT_EQ(w.profile.Luck(), 3);
        // The purchase makes luck the last item bought, at level 3, so the conditions for a video
        // are met at once. NextRound still holds the offer back for the round in which something
        // was bought; Suddenly does not.
        EXPECT_EQ(ModeOf(*p._luckUIEntity), option == Option::Suddenly ? "video" : "off") << static_cast<int>(option);

        // The next opening is a new round.
        w.Popups().HidePopupView(p);
        UpgradePopupView& again = OpenUpgradePopup(w);
        // Purse, level and last item are unchanged since the purchase, so the new round alone
        // turns NextRound's "off" into "video".
        EXPECT_EQ(ModeOf(*again._luckUIEntity), "video") << static_cast<int>(option);
    }
}

TEST_F(UpgradeScreen, ButtonsShowTheUpgradeLevelAndThePriceAsCoinText) {
    world.profile.SetToken(4);
    // The price is listed under level 4 alone, so the text below also proves that the lookup uses
    // the token's current level.
    world.remote.tokenPrices = {{4, 12'345}};
    UpgradePopupView& p = OpenUpgradePopup(world);
    EXPECT_EQ(p._tokenUIEntity->_levelTMP->Text(), "LEVEL 4");
    // Thousands are shortened to two decimals: 12,345 is 12.345k, shown as 12.35k.
    EXPECT_EQ(p._tokenUIEntity->_priceTMP->Text(), "$12.35k");
    EXPECT_EQ(p._luckUIEntity->_levelTMP->Text(), "LEVEL 1");
}

TEST(UpgradePurchase, TakesThePriceRaisesTheLevelReportsItAndTellsTheLevel) {
    // The event strings hold the game level 7, the upgrade level before the purchase and the price
    // paid. The two counters tell which upgrade has to inform the running level: token tops up,
    // income refreshes, and luck does neither.
    const struct {
        UpgradeItem item;
        const char* event;
        int tokenTopUps;
        int incomeRefreshes;
    } cases[] = {
        {UpgradeItem::Luck, "LuckCoins 7 2 300", 0, 0},
        {UpgradeItem::Token, "TokenCoins 7 2 300", 1, 0},
        {UpgradeItem::Income, "IncomeCoins 7 2 300", 0, 1},
    };
    for (const auto& c : cases) {
        ScreensWorld w;
        GameView& gameView = w.AddGameView();
        w.Start();
        w.profile.SetCoins(1000);
        w.profile.SetLuck(2);
        w.profile.SetToken(2);
        w.profile.SetIncome(2);
        // The default price applies to each level that is not listed, so the three upgrades cost
        // 300 both before and after the purchase.
        w.remote.defaultPrice = 300;
        UpgradePopupView& p = OpenUpgradePopup(w);
        // The three arms are lvalues of one type, so the reference binds to the popup's own button
        // and not to a copy.
        UpgradeButtonUIEntity& button = c.item == UpgradeItem::Luck    ? *p._luckUIEntity
                                        : c.item == UpgradeItem::Token ? *p._tokenUIEntity
                                                                       : *p._incomeUIEntity;
        const int item = static_cast<int>(c.item);
        ASSERT_TRUE(button._upgradeButton->Click()) << item;

        EXPECT_EQ(w.profile.Coins(), 700) << item;
        // The levels start at 2 + 2 + 2 = 6, so a sum of 7 means a single rise; the button's own
        // "LEVEL 3" below shows that it was the right one.
        EXPECT_EQ(w.profile.Luck() + w.profile.Token() + w.profile.Income(), 7) << item << ": only this one rose";
        EXPECT_EQ(button._levelTMP->Text(), "LEVEL 3") << item;
        EXPECT_EQ(w.profile.LastUpgradeItem(), c.item) << item;
        EXPECT_TRUE(UpgradeButtonUIEntity::IsUpgradedThisRound) << item;
        EXPECT_EQ(w.analytics.events, (Lines{c.event})) << item;
        EXPECT_EQ(w.host.tokenTopUps, c.tokenTopUps) << item;
        EXPECT_EQ(w.host.incomeRefreshes, c.incomeRefreshes) << item;
        EXPECT_EQ(gameView._coinsTMP->Text(), "$700") << item;
        EXPECT_EQ(w.vibration.haptics, (Lines{"Medium"})) << item;
        EXPECT_TRUE(button._upgradeImage->GetGameObject().ActiveSelf()) << item << ": the flourish rises at once";
    }
}

TEST_F(UpgradeScreen, APressWithoutEnoughCoinsDoesNothingNotEvenAHaptic) {
    // One coin short of the price, the other side of the boundary that the exact-price row above
    // checks.
    world.profile.SetCoins(299);
    world.remote.defaultPrice = 300;
    UpgradePopupView& p = OpenUpgradePopup(world);
    EXPECT_FALSE(p._luckUIEntity->_upgradeButton->Click()) << "the button is off";
    // Even a press that reaches the screen (a stale coin button) buys nothing.
    p.OnLuckUpgradeButtonClicked(ButtonType::Coin);
    // Calling the handlers directly bypasses the button's interactable state, so the purchase path
    // has to compare coins with the price itself. Relying on the disabled button would let a stale
    // press through.
    p.OnIncomeUpgradeButtonClicked(ButtonType::Coin);
    EXPECT_EQ(world.profile.Coins(), 299);
    EXPECT_EQ(world.profile.Luck(), 1);
    EXPECT_EQ(world.profile.Income(), 1);
    EXPECT_EQ(world.profile.LastUpgradeItem(), UpgradeItem::Unknown);
    EXPECT_TRUE(world.vibration.haptics.empty());
    EXPECT_TRUE(world.analytics.events.empty());
    EXPECT_FALSE(p._luckUIEntity->_upgradeImage->GetGameObject().ActiveSelf());
}

TEST_F(UpgradeScreen, AVideoUpgradeGrantsOneLevelAndThenNoButtonOffersAVideo) {
    // 50 coins against 300 leaves nothing affordable, and token is the last item bought at level
    // 3, which makes it the button that offers the video.
    world.profile.SetCoins(50);
    world.profile.SetToken(3);
    world.profile.UpdateLastUpgradeItem(UpgradeItem::Token);
    world.remote.defaultPrice = 300;
    world.VideoLoads();
    UpgradePopupView& p = OpenUpgradePopup(world);
    ASSERT_EQ(Modes(p), "off video off");

    // Taken before the press, in whole seconds. The stored ad time can fall in the same second,
    // hence the later comparison with "at least" and not "greater than".
    const int64_t before = Utils::TimeHelper::TotalSeconds(Utils::TimeHelper::Now());
    ASSERT_TRUE(p._tokenUIEntity->_upgradeButton->Click());
    EXPECT_EQ(world.host.videosShown, 1);
    // The reward arrives later as a separate event, so the popup has to remember which item the
    // video was started for.
    EXPECT_EQ(p.SelectedUpgradeItemForRewardedVideo(), UpgradeItem::Token);
    EXPECT_EQ(world.analytics.events, (Lines{"TokenVideo 7 2"})) << "the level before the upgrade, minus one";
    EXPECT_EQ(world.log.lines, (Lines{"ShouldShowRewardedVideo: OnIncomeUpgradeButtonClicked: Ok"}));
    EXPECT_EQ(world.profile.Token(), 3) << "nothing before the reward";

    world.Reward();
    EXPECT_EQ(world.profile.Token(), 4);
    EXPECT_EQ(world.profile.Coins(), 50) << "free";
    EXPECT_EQ(world.host.tokenTopUps, 1);
    EXPECT_GE(world.profile.LastAdTime(), before);
    EXPECT_EQ(world.profile.LastUpgradeItem(), UpgradeItem::Unknown);
    // Medium belongs to the press and Success to the reward, in that order.
    EXPECT_EQ(world.vibration.haptics, (Lines{"Medium", "Success"}));

    // A new video is made available before the close triggers an update. The missing offer can
    // then be due to the reset last item alone, not to a lack of videos.
    world.VideoLoads();
    world.VideoCloses();
    EXPECT_EQ(Modes(p), "off off off") << "a reward resets the last item bought";

    // The flourish waits a second after a reward, then rises for a second and hides.
    Platform::GameObject& flourish = p._tokenUIEntity->_upgradeImage->GetGameObject();
    const float restY = flourish.GetTransform().LocalPosition().y;
    // Times add up from the reward: at 0.9 s the flourish still waits, at 1.5 s it is halfway
    // through its rise and more than 25 units up, and at 2.1 s it is past the end and hidden.
    world.Run(0.9);
    EXPECT_FLOAT_EQ(flourish.GetTransform().LocalPosition().y, restY);
    world.Run(0.6);
    EXPECT_GT(flourish.GetTransform().LocalPosition().y, restY + 25);
    world.Run(0.6);
    EXPECT_FALSE(flourish.ActiveSelf());
}

TEST_F(UpgradeScreen, AVideoPressWithNoVideoOnlyLogsAndAFailedVideoForcesCoinButtons) {
    world.profile.SetCoins(50);
    world.profile.SetIncome(5);
    world.profile.UpdateLastUpgradeItem(UpgradeItem::Income);
    world.VideoLoads();
    UpgradePopupView& p = OpenUpgradePopup(world);
    ASSERT_EQ(ModeOf(*p._incomeUIEntity), "video");
    world.VideoGoesAway();  // gone without a word: the button is stale
    p._incomeUIEntity->_upgradeButton->Click();
    EXPECT_EQ(world.log.lines, (Lines{"ShouldShowRewardedVideo: OnIncomeUpgradeButtonClicked: ErrorNotReady"}));
    // The press is reported although no video could be shown. The second number is the level minus
    // one, so income at level 5 gives 4.
    EXPECT_EQ(world.analytics.events, (Lines{"IncomeVideo 7 4"}));
    EXPECT_EQ(world.vibration.haptics, (Lines{"Medium"}));
    EXPECT_EQ(world.profile.Income(), 5);
    EXPECT_EQ(ModeOf(*p._incomeUIEntity), "video") << "unchanged until the next update";

    // With a video available again, income would still qualify for an offer: last item bought,
    // level 5, 50 coins. The "off" below is therefore the effect of the failure signal.
    world.VideoLoads();
    world.sdk.RewardedVideoPlayFailed.Invoke(RewardedUnit, "broken");
    EXPECT_EQ(ModeOf(*p._incomeUIEntity), "off") << "a failed video leaves no video offer behind";
}

TEST_F(UpgradeScreen, ThePulseStopsForGoodOnceAButtonCannotBeBought) {
    // 350 coins cover any one of the upgrades at 300, so the buttons start out buyable and luck
    // pulses.
    world.profile.SetCoins(350);
    world.remote.defaultPrice = 300;
    UpgradePopupView& p = OpenUpgradePopup(world);
    UpgradeButtonUIEntity& luck = *p._luckUIEntity;
    ASSERT_TRUE(luck.IsPulsing());
    world.Run(0.2);
    EXPECT_GT(luck.GetTransform().LocalScale().x, 1.0f);
    // The pulse scales up to 1.05; the small margin absorbs float rounding at the peak.
    EXPECT_LE(luck.GetTransform().LocalScale().x, 1.05f + 1e-5f);

    ASSERT_TRUE(p._tokenUIEntity->_upgradeButton->Click());  // 50 left: nothing affordable
    EXPECT_FALSE(luck.IsPulsing());
    // Stopping must also put the scale back, or the button would stay frozen at whatever size the
    // pulse had reached.
    EXPECT_FLOAT_EQ(luck.GetTransform().LocalScale().x, 1.0f);
    world.profile.SetCoins(5000);
    world.VideoCloses();  // any update
    EXPECT_EQ(ModeOf(luck), "coin");
    world.Run(0.2);
    // The button is buyable again but the pulse stays off, so an update must not restart it as a
    // side effect of the mode becoming "coin".
    EXPECT_FALSE(luck.IsPulsing());
    EXPECT_FLOAT_EQ(luck.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(UpgradeScreen, ContinueClosesThePopupAndMovesOnOnceAfterThreeTenths) {
    UpgradePopupView& p = OpenUpgradePopup(world);
    ASSERT_TRUE(p._continueButton->Click());
    // Calls the handler again as a second press would while the delayed move is pending; the popup
    // has to ignore it, or the level would continue twice.
    p.OnContinueButtonClicked();
    EXPECT_EQ(world.Popups().ActivePopupView(), nullptr);
    // 0.25 s falls short of the 0.3 s delay and the next 0.1 s passes it. The extra second
    // afterwards would expose a second scheduled call.
    world.Run(0.25);
    EXPECT_EQ(world.host.continues, 0);
    world.Run(0.1);
    EXPECT_EQ(world.host.continues, 1);
    world.Run(1.0);
    EXPECT_EQ(world.host.continues, 1);
}

TEST_F(UpgradeScreen, AHiddenPopupNoLongerHearsVideoRewards) {
    world.profile.SetCoins(50);
    world.profile.SetLuck(3);
    world.profile.UpdateLastUpgradeItem(UpgradeItem::Luck);
    world.VideoLoads();
    UpgradePopupView& p = OpenUpgradePopup(world);
    // Starts the video for luck, so an upgrade is pending when the popup closes. The reward then
    // comes after the close, and a handler left connected would raise luck to 4.
    p._luckUIEntity->_upgradeButton->Click();
    p._continueButton->Click();
    world.Reward();
    EXPECT_EQ(world.profile.Luck(), 3);
}

// --- The home screen.

class Home : public ::testing::Test {
protected:
    // Takes the place of SetUp because the option and level must be in place before the view is
    // created and started. It also lets a test fill the profile and prices first.
    HomeView& Build(UpgradeOption option, int32_t level = 7) {
        world.ab.upgradeOption = option;
        world.host.levelIndex = level;
        world.AddGameView();
        home = &world.AddView<HomeView>("UI/HomeView");
        world.Start();
        return *home;
    }
    ScreensWorld world;
    // Null until Build has run.
    HomeView* home = nullptr;
};

TEST_F(Home, TheUpgradeOptionPlacesTheButtonsAndTheDragHint) {
    for (const UpgradeOption option : {UpgradeOption::Home, UpgradeOption::LevelEnd}) {
        ScreensWorld w;
        w.ab.upgradeOption = option;
        w.AddGameView();
        HomeView& h = w.AddView<HomeView>("UI/HomeView");
        // The flag is static and outlives each world. Setting it to true gives both options the
        // same start, so a reset can be seen and no value left by another test decides the result.
        UpgradeButtonUIEntity::IsUpgradedThisRound = true;
        w.Start();
        const bool onHome = option == UpgradeOption::Home;
        const int o = static_cast<int>(option);
        EXPECT_EQ(h._luckUIEntity->GetGameObject().ActiveSelf(), onHome) << o;
        EXPECT_EQ(h._tokenUIEntity->GetGameObject().ActiveSelf(), onHome) << o;
        EXPECT_EQ(h._incomeUIEntity->GetGameObject().ActiveSelf(), onHome) << o;
        EXPECT_EQ(h._drag0Go->ActiveSelf(), onHome) << o;
        EXPECT_EQ(h._drag1Go->ActiveSelf(), !onHome) << o;
        // With the upgrade buttons placed at the level's end, the home screen does not listen for
        // videos, so it cannot grant a reward meant for the popup.
        EXPECT_EQ(h.IsListening(), onHome) << o;
        EXPECT_EQ(UpgradeButtonUIEntity::IsUpgradedThisRound, !onHome) << o << ": a new round opens only on Home";
    }
}

TEST_F(Home, SellsUpgradesUntilTheLevelStartsAndThenStopsListening) {
    world.profile.SetCoins(500);
    world.remote.defaultPrice = 200;
    HomeView& h = Build(UpgradeOption::Home);
    ASSERT_TRUE(h._incomeUIEntity->_upgradeButton->Click());
    EXPECT_EQ(world.profile.Income(), 2);
    EXPECT_EQ(world.host.incomeRefreshes, 1);
    // Income goes from level 1 to 2, and the event carries the level before the purchase: game
    // level 7, upgrade level 1, price 200.
    EXPECT_EQ(world.analytics.events, (Lines{"IncomeCoins 7 1 200"}));

    world.profile.UpdateLastUpgradeItem(UpgradeItem::Luck);
    world.profile.SetLuck(3);
    world.profile.SetCoins(0);
    world.VideoLoads();
    // Calls the handler directly because the profile was changed without an update, so the
    // button's own mode may still be the old one. The video is now pending, and hiding the screen
    // has to drop its reward.
    h.OnLuckUpgradeButtonClicked(ButtonType::RewardedVideo);
    h.Hide();  // the level starts
    EXPECT_FALSE(h.IsListening());
    world.Reward();
    EXPECT_EQ(world.profile.Luck(), 3) << "a hidden home screen grants nothing";
    h._incomeUIEntity->OnButtonClicked();
    EXPECT_EQ(world.profile.Income(), 2) << "nor sells";
}

TEST_F(Home, TheSettingsButtonOpensTheSettingsPopup) {
    HomeView& h = Build(UpgradeOption::LevelEnd);
    ASSERT_TRUE(h._settingsButton->Click());
    // The cast gives null both when no popup is active and when a different one is, so a single
    // check covers opening and type.
    EXPECT_NE(dynamic_cast<SettingsPopupView*>(world.Popups().ActivePopupView()), nullptr);
}

TEST_F(Home, TheChallengeButtonOpensTheOfferOfTheCurrentLevel) {
    HomeView& h = Build(UpgradeOption::Home, 3);
    ASSERT_TRUE(h._showButton->GetGameObject().ActiveSelf());
    ASSERT_TRUE(h._showButton->Click());
    auto* offer = dynamic_cast<ChallengeOfferPopupView*>(world.Popups().ActivePopupView());
    // Fatal, since the checks below dereference the popup.
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->ChallengeOfferId(), 3);
    EXPECT_EQ(offer->_challengeNameTMP->Text(), "Dice Duel");
    EXPECT_EQ(offer->Model().LevelIds(), (std::vector<int32_t>{105, 106}));
}

// A level with no offer of its own would open an empty popup: the button is not there.
TEST_F(Home, TheChallengeButtonIsHiddenWhenTheLevelHasNoOffer) {
    // Two ways to have no offer: no path is set here for level 7, while level 9 has a path that
    // leads to no record. Having a path is thus not enough to show the button.
    for (const int32_t level : {7, 9}) {
        ScreensWorld w;
        w.host.offerPaths[9] = "Offers/Records/NoSuchOffer";
        w.host.levelIndex = level;
        w.AddGameView();
        HomeView& h = w.AddView<HomeView>("UI/HomeView");
        w.Start();
        EXPECT_FALSE(h._showButton->GetGameObject().ActiveSelf()) << level;
        // Skips the hidden button and calls its handler, which has to refuse on its own.
        h.OnShowButtonClicked();
        EXPECT_EQ(w.Popups().ActivePopupView(), nullptr) << level;
        // A popup can also wait in the queue without being active, so both places are checked.
        EXPECT_FALSE(w.Popups().HasPopupViewInQueue()) << level;
    }
}

}  // namespace

// The challenge offer popup: its preview, unlocking by a rewarded video (once), declining
// and the rule that brings declined offers back, the lose-it reveal, and the way out when
// a video brings no reward. Also the shipped offer records themselves.
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/challenge_offer_composition_holder_entity.h"
#include "game/flow/game_components.h"
#include "game/levels/challenge_offer.h"
#include "game/ui/challenge_offer_popup_view.h"
#include "tests/game/ui/screens_test_support.h"
#include "utils/time_helper.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Velmora;
using namespace Velmora::Game;
using namespace Velmora::Game::ScreenTests;

namespace {

class OfferPopup : public ::testing::Test {
protected:
    // The camera and the holder have to exist before world.Start(), and the host must already
    // point at the holder by then, so everything is built here and Start comes last.
    void SetUp() override {
        world.AddGameView();
        // The game scene's preview holder, away from everything, and its camera.
        Platform::GameObject& holder = Platform::GameObject::Create(world.app.Scenes().ActiveScene(), "Compositions");
        holder.GetTransform().SetPosition({0, -1000, 0});
        Platform::GameObject& cameraGo = Platform::GameObject::Create(world.app.Scenes().ActiveScene(), "PreviewCamera");
        previewCamera = &cameraGo.AddComponent<Platform::Camera>();
        // Switched off while the component is added, given its camera and injected, then switched
        // on again, so the entity becomes active only when it has all it needs.
        holder.SetActive(false);
        auto& entity = holder.AddComponent<ChallengeOfferCompositionHolderEntity>();
        entity.SetPreviewCamera(previewCamera);
        world.prefabs->InjectGameObject(holder);
        holder.SetActive(true);
        world.host.compositionHolder = &entity;
        world.Start();
    }
    Platform::Transform& Holder() { return world.host.compositionHolder->GetTransform(); }

    // Takes the world as an argument so that table tests can open a popup in a fresh world of
    // their own. The id picks the record, 1 giving "Offers/Records/Offer_1", and is also what the
    // popup reports and stores.
    ChallengeOfferPopupView& Open(int32_t id, ScreensWorld& w) {
        const ChallengeOffer offer = ChallengeOffer::Load(w.assets, "Offers/Records/Offer_" + std::to_string(id));
        // The lambda captures the local offer and id by reference, so it has to run within
        // ShowPopupView, before this function returns.
        return w.Popups().ShowPopupView<ChallengeOfferPopupView>(
            "ChallengeOfferPopupView", [&](ChallengeOfferPopupView& p) { p.InitWithData(id, offer); });
    }
    ChallengeOfferPopupView& Open(int32_t id) { return *(popup = &Open(id, world)); }
    bool IsUp() const { return world.Popups().ActivePopupView() != nullptr; }

    ScreensWorld world;
    ChallengeOfferPopupView* popup = nullptr;
    // Belongs to its scene object, not to the fixture. The pointer is for looking only.
    Platform::Camera* previewCamera = nullptr;
};

TEST_F(OfferPopup, ShowsTheOfferNameAndALivePreviewThroughTheHolderCameraUntilItGoes) {
    EXPECT_FALSE(previewCamera->Enabled()) << "no preview yet: its camera draws nothing";
    ChallengeOfferPopupView& p = Open(1);
    EXPECT_EQ(p._challengeNameTMP->Text(), "Live Horse Race");
    ASSERT_NE(p.Composition(), nullptr);
    // Hanging the composition under the holder is what lets the last checks prove the cleanup by
    // counting the holder's children.
    EXPECT_EQ(p.Composition()->GetTransform().Parent(), &Holder());
    EXPECT_NE(p.Composition()->GetComponentInChildren<BaseChallengeEntity>(), nullptr) << "the challenge itself, live";
    EXPECT_FALSE(p._challengeIconImage->GetGameObject().ActiveSelf()) << "the preview, not the icon";
    ASSERT_TRUE(p._previewCameraImage);
    EXPECT_EQ(p._previewCameraImage->Camera(), previewCamera);
    EXPECT_TRUE(p._previewCameraImage->Shows());
    // The camera looks at the composition, far below the track, from behind its lenses.
    const Platform::Vector3 eye = previewCamera->GetTransform().Position();
    // The holder stands at y = -1000, so an eye below -900 is near the composition and not up at
    // the track. A smaller z than the composition's puts the camera in front of it, looking along
    // +z.
    EXPECT_LT(eye.y, -900.0f);
    EXPECT_LT(eye.z, p.Composition()->GetTransform().Position().z);

    // Long enough for the lose-it button to be revealed. Before that, Click would return false.
    world.Run(3.5);
    ASSERT_TRUE(p._loseItButton->Click());
    // A few frames are run before counting, so the check covers the state after the popup's
    // objects have been removed.
    world.Run(0.05);
    EXPECT_EQ(Holder().ChildCount(), 0) << "the preview goes with the popup";
    EXPECT_FALSE(previewCamera->Enabled());
}

TEST_F(OfferPopup, AnOfferWhoseCompositionDoesNotExistYetShowsItsIcon) {
    // The folder holds this one record and nothing else. Neither the composition nor the icon it
    // names exists there, and the icon is checked by its path, so no image is needed.
    UiTests::TempFolder root;
    std::filesystem::create_directories(root.Path() / "Offers");
    // The stream is a temporary, so it is closed at the end of this statement and the record is
    // complete on disk before Load reads it.
    std::ofstream(root.Path() / "Offers/Pending.json")
        << R"({"_name": "Chess", "_compositionPrefabPath": "Offers/Compositions/Chess", "_iconPath": "Offers/Icons/Chess", "_levelIds": [3, 4]})";
    Platform::AssetDatabase other(root.Path());
    const ChallengeOffer offer = ChallengeOffer::Load(other, "Offers/Pending");
    auto& p = world.Popups().ShowPopupView<ChallengeOfferPopupView>(
        "ChallengeOfferPopupView", [&](ChallengeOfferPopupView& v) { v.InitWithData(9, offer); });
    EXPECT_EQ(p.Composition(), nullptr);
    EXPECT_TRUE(p._challengeIconImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(p._challengeIconImage->Sprite(), "Offers/Icons/Chess");
    EXPECT_EQ(Holder().ChildCount(), 0);
    // The preview image must show nothing here, or it would cover the icon with the view of an
    // empty holder.
    EXPECT_FALSE(p._previewCameraImage->Shows());
}

TEST_F(OfferPopup, ARewardUnlocksTheOfferAndQueuesItsLevelsOnce) {
    // A level that was waiting beforehand. It shows that the offer's levels go behind it in the
    // queue, and that the added list takes only what the offer brought.
    world.profile.AddLevelIntoWaitingLevelList(5);
    // Loaded before the popup opens, so the ready state has to come from asking at opening and not
    // from a later load event.
    world.VideoLoads();
    ChallengeOfferPopupView& p = Open(1);  // levels 101 and 102
    ASSERT_TRUE(p._claimWithRewardedButton->Interactable());
    EXPECT_TRUE(p._readyIconGo->ActiveSelf());
    EXPECT_FALSE(p._loadingIconGo->ActiveSelf());

    ASSERT_TRUE(p._claimWithRewardedButton->Click());
    // The last number is the offer id given to Open. The claim is reported at the press, before
    // any reward has come.
    EXPECT_EQ(world.analytics.events, (Lines{"OfferClaim 7 1"}));
    EXPECT_EQ(world.log.lines, (Lines{"ShouldShowRewardedVideo: Ok"}));
    EXPECT_TRUE(world.profile.UnlockedChallengeOffers().empty()) << "only the reward unlocks";

    // Taken just before the reward. The stored time may fall in the same second, hence "at least"
    // and not "later than" below.
    const int64_t before = Utils::TimeHelper::TotalSeconds(Utils::TimeHelper::Now());
    world.Reward();
    // The repeat must change nothing: a second grant would show as 101 and 102 twice in the
    // waiting list or as a second 1 among the unlocked offers.
    world.Reward();
    EXPECT_EQ(world.profile.WaitingLevelList(), (std::vector<int32_t>{5, 101, 102}));
    EXPECT_EQ(world.profile.AddedLevelList(), (std::vector<int32_t>{101, 102}));
    EXPECT_EQ(world.profile.UnlockedChallengeOffers(), (std::vector<int32_t>{1}));
    EXPECT_GE(world.profile.LastAdTime(), before);
    EXPECT_FALSE(IsUp()) << "the popup closes itself";
}

// The same rule as the report's claim: turning the offer down while its video plays
// would throw away the unlock the video is about to pay for.
TEST_F(OfferPopup, LosingItIsRefusedWhileTheRewardedVideoPlays) {
    world.VideoLoads();
    ChallengeOfferPopupView& p = Open(1);
    // Past the reveal, so the refusal below is caused by the playing video and not by a button
    // that is still hidden.
    world.Run(3.5);
    ASSERT_TRUE(p._loseItButton->Interactable());
    ASSERT_TRUE(p._claimWithRewardedButton->Click());
    // Calls the handler directly, going round the button's own interactable check. The popup
    // itself has to refuse.
    p.OnLoseItButtonClicked();
    EXPECT_TRUE(p.IsWaitingForRewardedVideo());
    EXPECT_TRUE(world.profile.SkippedChallengeOffers().empty()) << "not turned down";
    EXPECT_TRUE(IsUp());
    // The reward still unlocks the offer after the refused press, so the refusal must not have
    // ended the wait for the video.
    world.Reward();
    EXPECT_EQ(world.profile.UnlockedChallengeOffers(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(world.profile.SkippedChallengeOffers().empty());
}

TEST_F(OfferPopup, DecliningTheLastOfferLeftBringsTheDeclinedOnesBack) {
    const struct {
        std::vector<int32_t> order;
        std::vector<int32_t> skippedAfter;
    } cases[] = {
        {{1, 2, 3}, {}},           // 1 unlocked + 2 skipped = 3: every offer decided
        {{1, 2, 3, 4, 5}, {2, 3}},  // 3 of 5 decided: the declined ones stay declined
    };
    for (const auto& c : cases) {
        // Each case gets its own world, because unlocked and skipped offers are kept in the
        // profile and would carry over into the next case.
        ScreensWorld w;
        w.AddGameView();
        w.Start();
        // Set before the popup opens. The number of offers in this order is what the decided ones
        // are measured against.
        w.remote.offerOrder = c.order;
        w.profile.UnlockChallengeOffer(1);
        w.profile.SkipChallengeOffer(2);
        ChallengeOfferPopupView& p = Open(3, w);
        w.Run(3.3);
        ASSERT_TRUE(p._loseItButton->Click()) << c.order.size();
        // With five offers, 3 joins the skipped 2 and both stay. With three, this decline would
        // make {2, 3}, but as no offer is then left undecided the skipped list is emptied. The
        // unlocked list is left alone in both.
        EXPECT_EQ(w.profile.SkippedChallengeOffers(), c.skippedAfter) << c.order.size();
        EXPECT_EQ(w.profile.UnlockedChallengeOffers(), (std::vector<int32_t>{1})) << c.order.size();
        EXPECT_EQ(w.analytics.events, (Lines{"LoseIt 7 3"})) << c.order.size();
        EXPECT_EQ(w.Popups().ActivePopupView(), nullptr) << c.order.size();
    }
}

TEST_F(OfferPopup, TheLoseItButtonGrowsAfterTheRemoteIntervalAndOnlyThenWorks) {
    // With an interval of 3 s the three stops fall at 2.98 s, still at scale 0, at 3.12 s, partly
    // grown, and at 3.26 s, full size.
    world.remote.buttonInterval = 3;
    ChallengeOfferPopupView& p = Open(2);
    Platform::Button& loseIt = *p._loseItButton;
    EXPECT_FLOAT_EQ(loseIt.GetTransform().LocalScale().x, 0.0f);
    world.Run(2.98);
    EXPECT_FLOAT_EQ(loseIt.GetTransform().LocalScale().x, 0.0f);
    // Click returns false for a button that cannot be pressed, so this also shows that an early
    // press has no effect.
    EXPECT_FALSE(loseIt.Click());
    world.Run(0.14);
    const float growing = loseIt.GetTransform().LocalScale().x;
    EXPECT_GT(growing, 0.0f);
    EXPECT_LT(growing, 1.0f);
    EXPECT_FALSE(loseIt.Interactable()) << "not before it is full size";
    world.Run(0.14);
    EXPECT_FLOAT_EQ(loseIt.GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(loseIt.Interactable());
}

TEST_F(OfferPopup, AVideoThatLoadsLaterOpensTheClaimAndAFailedLoadClosesIt) {
    ChallengeOfferPopupView& p = Open(4);
    EXPECT_FALSE(p._claimWithRewardedButton->Interactable());
    EXPECT_TRUE(p._loadingIconGo->ActiveSelf());
    world.VideoLoads();
    EXPECT_TRUE(p._claimWithRewardedButton->Interactable());
    EXPECT_TRUE(p._readyIconGo->ActiveSelf());
    // Availability is withdrawn before the failure is announced, so a popup that asks again on the
    // event finds no video.
    world.VideoGoesAway();
    world.sdk.RewardedVideoFailed.Invoke(RewardedUnit, "expired");
    EXPECT_FALSE(p._claimWithRewardedButton->Interactable());
    EXPECT_TRUE(p._loadingIconGo->ActiveSelf());
}

// A claim that brings no reward must not leave the popup without a way out.
TEST_F(OfferPopup, AVideoThatBringsNoRewardGivesTheLoseItButtonBack) {
    // Each row names one way a claim can end without a reward. The function is run after the
    // press. Its lambdas capture nothing, which is what lets them be stored as plain function
    // pointers.
    const struct {
        const char* outcome;
        bool videoReady;
        void (*happen)(ScreensWorld&);
    } cases[] = {
        {"closed without a reward", true, [](ScreensWorld& w) { w.VideoCloses(); }},
        {"failed to play", true, [](ScreensWorld& w) { w.sdk.RewardedVideoPlayFailed.Invoke(RewardedUnit, "broken"); }},
        {"failed to load", true, [](ScreensWorld& w) { w.sdk.RewardedVideoFailed.Invoke(RewardedUnit, "no fill"); }},
        {"none to show", false, [](ScreensWorld&) {}},
    };
    for (const auto& c : cases) {
        ScreensWorld w;
        w.AddGameView();
        w.Start();
        w.VideoLoads();
        // A stale ready state (the video went away unannounced) is how the claim can be
        // pressed with nothing to show.
        ChallengeOfferPopupView& p = Open(2, w);
        // Happens after opening, so the popup still believes that a video is ready and its claim
        // button stays pressable.
        if (!c.videoReady) w.VideoGoesAway();
        w.Run(3.3);
        ASSERT_TRUE(p._claimWithRewardedButton->Click()) << c.outcome;
        // Skipped when there is nothing to show: no video plays then, and the lose-it button is
        // given back within the press itself.
        if (c.videoReady) {
            EXPECT_FALSE(p._loseItButton->Interactable()) << c.outcome << ": shut while the video plays";
        }
        c.happen(w);
        EXPECT_TRUE(p._loseItButton->Interactable()) << c.outcome;
        EXPECT_FALSE(p._claimWithRewardedButton->Interactable()) << c.outcome << ": no video is ready";

        // A failed claim does not use up the offer: the popup still listens, and the next load
        // opens the claim again.
        w.VideoLoads();
        EXPECT_TRUE(p._claimWithRewardedButton->Interactable()) << c.outcome << ": a new video, a new chance";
        ASSERT_TRUE(p._loseItButton->Click()) << c.outcome;
        // Once the offer is declined, a reward that arrives late must neither unlock it nor queue
        // its levels.
        w.Reward();  // late, after the choice
        EXPECT_TRUE(w.profile.UnlockedChallengeOffers().empty()) << c.outcome;
        EXPECT_TRUE(w.profile.WaitingLevelList().empty()) << c.outcome;
        EXPECT_EQ(w.profile.SkippedChallengeOffers(), (std::vector<int32_t>{2})) << c.outcome;
    }
}

TEST_F(OfferPopup, AClaimPressedBeforeTheRevealGetsTheLoseItButtonOnlyWhenItIsRevealed) {
    world.VideoLoads();
    ChallengeOfferPopupView& p = Open(5);
    p._claimWithRewardedButton->Click();
    // The video ends while the button is still at scale 0. Giving it back now would make an
    // invisible button pressable, so the popup has to leave that to the reveal.
    world.VideoCloses();
    EXPECT_FALSE(p._loseItButton->Interactable()) << "still hidden (scale 0)";
    world.Run(3.3);
    EXPECT_TRUE(p._loseItButton->Interactable());
}

TEST_F(OfferPopup, AfterTheRewardTheRevealDoesNotReopenTheLoseItButton) {
    world.VideoLoads();
    ChallengeOfferPopupView& p = Open(5);
    p._claimWithRewardedButton->Click();
    world.Reward();
    // A close that follows the reward is the normal end of a video. It must not be taken for one
    // that brought nothing, which would hand the lose-it button back.
    world.VideoCloses();
    EXPECT_FALSE(p._loseItButton->Interactable());
    EXPECT_TRUE(p.IsWatchedBefore());
    EXPECT_TRUE(world.profile.SkippedChallengeOffers().empty());
}

TEST(ShippedOffers, EveryOfferLoadsWithItsPreviewIconAndAtLeastTwoLevels) {
    // Runs over the game's real asset folder, so a new offer record is checked as soon as it is
    // added, with no change here.
    Platform::AssetDatabase assets(GameAssetRoot());
    Platform::ComponentRegistry registry;
    // The component types are registered before a composition is instantiated, since the
    // instantiator is built on this registry.
    RegisterGameComponents(registry);
    Platform::TemplateInstantiator templates(assets, registry);
    Platform::Application app;
    // Counted so that an empty or wrong folder fails at the end. Without the count the loop would
    // run zero times and the test would pass.
    int offers = 0;
    for (const std::string& path : assets.List("Offers/Records")) {
        const ChallengeOffer offer = ChallengeOffer::Load(assets, path);
        EXPECT_FALSE(offer.Name().empty()) << path;
        EXPECT_GE(offer.LevelIds().size(), 2u) << path;
        // Each level id is turned into a record path, 101 becoming "Levels/Records/Level_101", so
        // an offer cannot promise a level that is not shipped.
        for (const int32_t id : offer.LevelIds())
            EXPECT_TRUE(assets.Exists("Levels/Records/Level_" + std::to_string(id))) << path << " level " << id;
        // Really builds the composition in the scene rather than checking that its file exists, so
        // a record with broken content fails too.
        EXPECT_NO_THROW(templates.Instantiate(offer.CompositionPrefabPath(), app.Scenes().ActiveScene())) << path;
        // Icon paths are stored without an extension: "Offers/Icons/Chess" stands for Chess.png in
        // that folder.
        EXPECT_TRUE(std::filesystem::exists(GameAssetRoot() / (offer.IconPath() + ".png"))) << path;
        ++offers;
    }
    EXPECT_GE(offers, 5);
}

}  // namespace

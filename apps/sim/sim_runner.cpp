/*
 * Plays levels by stepping the game in fixed slices of simulated time: the bot supplies the
 * touches, while popups are answered by calling their button handlers directly. ReachGame steps
 * until a game scene has its mediator, which PlayLevel needs in order to start. PlayLevel then
 * loops until the active scene is replaced, filling one LevelRecord from signals, popups and the
 * profile, and calls ReachGame again so that the next call finds a level ready. Limits are
 * measured on the simulated clock and end the run with an exception.
 */
#include "sim_runner.h"

#include "game/ads/iad_manager.h"
#include "game/challenges/base_challenge_entity.h"
#include "game/finish/finish_block_entity.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/shared/game_scene_signals.h"
#include "game/shared/scene_names.h"
#include "game/config/igame_remote_config_manager.h"
#include "game/levels/level_loader_system.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/runner/token_group_entity.h"
#include "game/ui/challenge_offer_popup_view.h"
#include "game/ui/level_report_popup_view.h"
#include "game/ui/upgrade_popup_view.h"
#include "platform/scene/scene_system.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace Velmora::Sim {

namespace {

// The challenges the runner reached, in track order, as the report lists them.
nlohmann::json ChallengesPlayed(Platform::SceneSystem& scenes) {
    std::vector<Game::BaseChallengeEntity*> challenges;
    scenes.FindObjectsOfType(challenges);
    // Sorted by z, the direction of the track, so the report doesn't depend on the order in which
    // the scene search finds them; the stable sort leaves equal z in found order.
    std::stable_sort(challenges.begin(), challenges.end(), [](auto* a, auto* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    nlohmann::json list = nlohmann::json::array();
    for (Game::BaseChallengeEntity* challenge : challenges) {
        const Game::ChallengeRecord r = challenge->Record();
        // Challenges that never started are left out, so the list can be shorter than the number
        // in the level, or empty.
        if (!r.started) continue;
        nlohmann::json bets = nlohmann::json::array();
        for (const auto& [lens, tokens] : r.betsByLens) bets.push_back({{"lens", lens}, {"tokens", tokens}});
        list.push_back({{"type", r.type},
                        {"bets", bets},
                        {"finished", r.finished},
                        {"winner", r.winnerIndex},
                        {"prizeTokens", r.prizeTokens},
                        {"mood", r.mood ? Game::ChallengeResultTypeName(*r.mood) : nullptr}});
    }
    return list;
}

}  // namespace

nlohmann::json LevelRecord::ToJson() const {
    // Written out by hand: a field added to LevelRecord reaches the report only if it is added
    // here too.
    return {{"levelNumber", levelNumber},
            {"levelId", levelId},
            {"worldIndex", worldIndex},
            {"tokensCollected", tokensCollected},
            {"tokensAtFinish", tokensAtFinish},
            {"slotMultiplier", slotMultiplier},
            {"runCoins", runCoins},
            {"claimedCoins", claimedCoins},
            {"profileCoins", profileCoins},
            {"luck", luck},
            {"token", token},
            {"income", income},
            {"challenges", challenges},
            {"purchases", purchases},
            {"offers", offers},
            {"playSeconds", playSeconds},
            {"simulatedSeconds", simulatedSeconds},
            {"wallMilliseconds", wallMilliseconds}};
}

// Spends greedily, one upgrade a round. With 100 coins and prices of 30, 50 and 40 it buys Luck
// and has 70 left; if Luck now costs 45, Income at 40 is next, and it stops when each price is
// above the remaining 30.
void SimRunner::BuyCheapest(Game::UpgradePopupView& popup, LevelRecord& record) {
    auto& profile = _game.Root().Resolve<Game::IHyperCasualPreferencesManager>();
    auto& prices = _game.Root().Resolve<Game::IGameRemoteConfigManager>();
    // A ceiling on purchases per visit, so prices that stay affordable can't keep the loop going
    // for ever.
    for (int guard = 0; guard < 100; ++guard) {
        struct Offer {
            const char* item;
            int64_t price;
            void (Game::UpgradePopupView::*buy)(Game::UpgradePopupView::ButtonType);
        };
        // Rebuilt each round, because a purchase can change the profile level that a price is
        // looked up by.
        const Offer offers[] = {
            {"Luck", prices.GetLuckUpgradePrice(profile.Luck()), &Game::UpgradePopupView::OnLuckUpgradeButtonClicked},
            {"Token", prices.GetTokenUpgradePrice(profile.Token()), &Game::UpgradePopupView::OnTokenUpgradeButtonClicked},
            {"Income", prices.GetIncomeUpgradePrice(profile.Income()), &Game::UpgradePopupView::OnIncomeUpgradeButtonClicked},
        };
        const Offer* cheapest = nullptr;
        // A negative price is passed over as not for sale. The strict comparison gives a tie to
        // the earlier entry: Luck, then Token, then Income.
        for (const Offer& o : offers)
            if (o.price >= 0 && o.price <= profile.Coins() && (!cheapest || o.price < cheapest->price)) cheapest = &o;
        if (!cheapest) return;
        const int64_t before = profile.Coins();
        (popup.*(cheapest->buy))(Game::UpgradePopupView::ButtonType::Coin);
        // Unchanged coins would make the next round pick the same offer again.
        if (profile.Coins() == before) return;  // the screen refused: stop rather than loop
        // Records the coins that really left the profile, not the quoted price.
        record.purchases.push_back({{"item", cheapest->item}, {"price", before - profile.Coins()}});
    }
}

// Null while another scene is active, or while the game scene has no container or mediator yet;
// ReachGame polls on that.
Game::GameSceneMediator* SimRunner::Mediator() {
    Platform::Container* scene = _game.ActiveSceneContainer();
    if (!scene || _game.App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
    return scene->TryResolve<Game::GameSceneMediator>();
}

void SimRunner::Frame(Game::GameSceneMediator* mediator) {
    // The bot acts before the step, so its touches are in place for the frame about to run.
    _bot.Frame(mediator, _game.Input());
    _game.App().Frame(FrameSeconds);
}

// The limit is a reading of the clock since the game started, not a duration, so a caller that
// wants to wait from now adds the current time. Returns without stepping if a level is already up.
// The bot isn't consulted here.
void SimRunner::ReachGame(double limitSeconds) {
    auto& clock = _game.App().GetClock();
    while (!Mediator()) {
        if (clock.UnscaledTimeAsDouble() > limitSeconds)
            throw std::runtime_error("The game scene did not come up within " + std::to_string(limitSeconds) + " s");
        _game.App().Frame(FrameSeconds);
    }
}

LevelRecord SimRunner::PlayLevel() {
    auto& clock = _game.App().GetClock();
    const auto wallStart = std::chrono::steady_clock::now();
    // Simulated and wall time are both taken at the start, since a run can pass far faster or
    // slower than the clock it simulates.
    const double simStart = clock.UnscaledTimeAsDouble();
    Platform::Container* sceneContainer = _game.ActiveSceneContainer();
    Game::GameSceneMediator* mediator = Mediator();
    if (!mediator) throw std::logic_error("No level is on screen");
    auto& profile = _game.Root().Resolve<Game::IHyperCasualPreferencesManager>();

    LevelRecord record;
    const auto& loader = mediator->LevelLoaderSystem();
    record.levelNumber = loader.LevelIndex();
    record.levelId = loader.LevelId();
    record.worldIndex = loader.WorldIndex();
    // The baseline for claimedCoins, taken before the level can pay anything out.
    const int64_t coinsBefore = profile.Coins();

    // Chain additions while the run is on.
    auto& bus = sceneContainer->Resolve<Platform::SignalBus>();
    bus.Subscribe<Game::TokenTriggeredSignal>([&, mediator](const Game::TokenTriggeredSignal&) {
        // Triggers outside the Playing stage are not counted.
        if (mediator->Stage() == Game::GameStage::Playing) ++record.tokensCollected;
    });
    bus.Subscribe<Game::TokenGroupTriggeredSignal>([&, mediator](const Game::TokenGroupTriggeredSignal& s) {
        // One group signal stands for all its tokens: a group of five adds 5.
        if (mediator->Stage() == Game::GameStage::Playing && s.TokenGroupEntity)
            record.tokensCollected += static_cast<int>(s.TokenGroupEntity->TokenEntities().size());
    });

    // Negative means "not seen yet"; each is set on the first frame its popup is found active.
    double reportShownAt = -1, offerShownAt = -1;
    bool offerDecided = false;
    int32_t offerId = -1;
    // Only the sizes are kept: whichever list has grown by the end of the level tells how the
    // offer turned out.
    const size_t unlockedBefore = profile.UnlockedChallengeOffers().size();
    const size_t skippedBefore = profile.SkippedChallengeOffers().size();
    bool claimed = false, askedForVideo = false, finishRecorded = false, continued = false;
    double playStartedAt = -1;
    auto& ads = _game.Root().Resolve<Game::IAdManager>();
    // The handle is compared, not the name, because the next level is a game scene with the same
    // name.
    const int sceneHandle = _game.App().Scenes().ActiveScene().Handle();
    while (_game.App().Scenes().ActiveScene().Handle() == sceneHandle) {
        if (clock.UnscaledTimeAsDouble() - simStart > LevelTimeLimit)
            throw std::runtime_error("Level " + std::to_string(record.levelNumber) + " did not end within " +
                                     std::to_string(LevelTimeLimit) + " simulated seconds (stage " +
                                     std::to_string(static_cast<int>(mediator->Stage())) + ")");
        // Idle time before the run is left out of playSeconds. This comes ahead of the Finished
        // check, so the start is set by the time it is subtracted.
        if (mediator->Stage() != Game::GameStage::Idle && playStartedAt < 0) playStartedAt = clock.UnscaledTimeAsDouble();
        if (mediator->Stage() == Game::GameStage::Finished && !finishRecorded) {
            if (auto* finish = mediator->Finish()) record.tokensAtFinish = finish->TokenAmount();
            record.playSeconds = clock.UnscaledTimeAsDouble() - playStartedAt;
            finishRecorded = true;
        }
        const double now = clock.UnscaledTimeAsDouble();
        // With no popup up, or one of another type, each cast below yields null and the pass just
        // steps a frame.
        auto* active = mediator->Scene().GetPopupController().ActivePopupView();
        if (auto* report = dynamic_cast<Game::LevelReportPopupView*>(active)) {
            // Taken once, when the report first shows and before anything is claimed.
            if (reportShownAt < 0) {
                reportShownAt = now;
                if (auto* finish = mediator->Finish()) record.slotMultiplier = finish->Multiplier();
                record.runCoins = mediator->CollectedCoins();
                record.challenges = ChallengesPlayed(_game.App().Scenes());
            }
            // Claim once the report's buttons are revealed, as a player would.
            const double revealed = Game::LevelReportPopupView::ClaimButtonRevealDelay +
                                    Game::LevelReportPopupView::ClaimButtonRevealDuration + 0.1;
            if (!claimed && now - reportShownAt > revealed) {
                // A rewarded claim is spread over several frames: ask when a video is ready, let
                // frames pass while the report waits, then either note that the claim went through
                // or fall back to the plain one. `claimed` ends the sequence, so no button is
                // pressed again after it.
                if (_claim == ClaimKind::Plain) {
                    report->OnClaimButtonClicked();
                    claimed = true;
                } else if (!askedForVideo) {
                    if (ads.IsRewardedVideoReady()) {
                        report->OnClaimWithRewardedButtonClicked();
                        // From the next frame on, the branches below watch for the outcome instead
                        // of asking again.
                        askedForVideo = true;
                    } else if (now - reportShownAt > revealed + RewardedVideoPatience) {
                        report->OnClaimButtonClicked();  // no video came: take the plain claim
                        claimed = true;
                    }
                } else if (report->IsClaimed()) {
                    claimed = true;  // the reward came and pays out
                } else if (!report->IsWaitingForRewardedVideo()) {
                    // The video ended without a reward (or never played): the plain claim is back.
                    report->OnClaimButtonClicked();
                    claimed = true;
                }
            }
        } else if (auto* upgrade = dynamic_cast<Game::UpgradePopupView*>(active); upgrade && !continued) {
            // Measured before any purchase. With 500 coins at the start and 620 now it is 120,
            // even if 80 are spent a moment later.
            record.claimedCoins = profile.Coins() - coinsBefore;
            if (_upgrade == UpgradeStrategy::Cheapest) BuyCheapest(*upgrade, record);
            upgrade->OnContinueButtonClicked();
            // Stops a second purchase round and a second press while this popup is still the
            // active one.
            continued = true;
        } else if (auto* offer = dynamic_cast<Game::ChallengeOfferPopupView*>(active)) {
            if (offerShownAt < 0) {
                offerShownAt = now;
                int32_t id = -1;
                // Looked up before the choice is made, since unlocking or skipping the offer could
                // change which one is next. The id stays -1 if the call doesn't set it.
                mediator->FindNextLockedChallengeOffer(id);
                offerId = id;
            }
            // Decide once the popup's buttons are up, as a player would.
            if (!offerDecided && now - offerShownAt > 2.5) {
                // A single press; `offerDecided` keeps later frames from repeating it.
                if (_offers == OfferChoice::Accept)
                    offer->OnClaimWithRewardedButtonClicked();
                else
                    offer->OnLoseItButtonClicked();
                offerDecided = true;
            } else if (offerDecided && _offers == OfferChoice::Accept && now - offerShownAt > 12) {
                // The 12 s count from the popup's appearance, not from the choice, so a video has
                // about 9.5 s to pay out. After that the button is pressed on each frame until the
                // popup goes.
                offer->OnLoseItButtonClicked();  // the video never came: the lose-it button is back
            }
        }
        // The loop runs while the level's scene is on, so its mediator is still the one.
        Frame(mediator);
    }
    // No upgrade popup was answered, so the gain hasn't been taken yet; nothing was bought here
    // either, so the plain difference holds.
    if (!continued) record.claimedCoins = profile.Coins() - coinsBefore;
    if (offerShownAt >= 0) {
        const bool unlocked = profile.UnlockedChallengeOffers().size() > unlockedBefore;
        const bool skipped = profile.SkippedChallengeOffers().size() > skippedBefore;
        // "closed" means the popup went away with neither list longer than before.
        record.offers.push_back({{"id", offerId}, {"choice", unlocked ? "unlocked" : skipped ? "declined" : "closed"}});
    }
    // The profile as the level leaves it, after any purchases, unlike claimedCoins.
    record.profileCoins = profile.Coins();
    record.luck = profile.Luck();
    record.token = profile.Token();
    record.income = profile.Income();
    // Both durations are taken before the wait for the next scene, so that wait isn't charged to
    // this level.
    record.simulatedSeconds = clock.UnscaledTimeAsDouble() - simStart;
    record.wallMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    // The next level's scene is built at the end of this frame's load; wait for its controller.
    ReachGame(clock.UnscaledTimeAsDouble() + 30);
    return record;
}

}  // namespace Velmora::Sim

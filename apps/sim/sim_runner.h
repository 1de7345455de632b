#pragma once
// Plays levels of a booted game with a bot, frame by frame on simulated time, and
// records what each level gave.
#include "game/bots/game_bot.h"
#include "game/flow/game_bootstrap.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Velmora::Game {
class UpgradePopupView;
}

namespace Velmora::Sim {

enum class ClaimKind { Plain, Rewarded };
enum class UpgradeStrategy { None, Cheapest };
enum class OfferChoice { Accept, Decline };

struct LevelRecord {
    int levelNumber = 0;
    int levelId = 0;
    int worldIndex = 0;
    int tokensCollected = 0;
    int tokensAtFinish = 0;
    int slotMultiplier = 0;
    int64_t runCoins = 0;
    int64_t claimedCoins = 0;
    int64_t profileCoins = 0;
    int luck = 0, token = 0, income = 0;
    nlohmann::json challenges = nlohmann::json::array();
    nlohmann::json purchases = nlohmann::json::array();  // {"item", "price"} in buying order
    nlohmann::json offers = nlohmann::json::array();     // {"id", "choice"}
    // Simulated seconds from the first touch to the runner reaching the finish: how long
    // the level plays, challenges included, without the screens around it.
    double playSeconds = 0;
    double simulatedSeconds = 0;
    double wallMilliseconds = 0;

    nlohmann::json ToJson() const;
};

class SimRunner {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;
    static constexpr double LevelTimeLimit = 600.0;  // simulated seconds
    // How long a player who wants the rewarded claim waits for a video to load before
    // taking the plain claim.
    static constexpr double RewardedVideoPatience = 10.0;

    SimRunner(Game::GameBootstrap& game, Game::GameBot& bot, ClaimKind claim,
              UpgradeStrategy upgrade = UpgradeStrategy::None, OfferChoice offers = OfferChoice::Decline)
        : _game(game), _bot(bot), _claim(claim), _upgrade(upgrade), _offers(offers) {}

    // Runs the intro into the first game scene; throws when it never comes.
    void ReachGame(double limitSeconds);
    // Plays the level on screen to its report and on to the next level's scene.
    LevelRecord PlayLevel();

private:
    Game::GameSceneMediator* Mediator();
    // One frame with the bot's finger; the mediator is the level's, found once while its scene is on.
    void Frame(Game::GameSceneMediator* mediator);
    // Buys the cheapest affordable upgrade on an upgrade screen until none is affordable.
    void BuyCheapest(Game::UpgradePopupView& popup, LevelRecord& record);

    Game::GameBootstrap& _game;
    Game::GameBot& _bot;
    ClaimKind _claim;
    UpgradeStrategy _upgrade;
    OfferChoice _offers;
};

}  // namespace Velmora::Sim

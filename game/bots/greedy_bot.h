#pragma once
// Steers towards the nearest free token or token group ahead, and keeps its whole chain
// clear of obstacles: from the moment the front of the chain nears one until the runner
// has passed it, the bot stays out of the lane that obstacle has been seen to sweep at
// chain height (a careful player watches a hazard before running past it). Before a
// challenge it steers its chain (and then itself) through a lens of one outcome, chosen
// for each challenge from its seed, so every challenge it meets gets a bet.
#include "game/bots/game_bot.h"
#include "platform/math/math.h"
#include "platform/scene/ref.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Velmora::Platform {
class Collider;
}

namespace Velmora::Game {

class BaseChallengeEntity;
class GameScene;
class ObstacleEntity;
class TokenEntity;
class TokenGroupEntity;

class GreedyBot final : public GameBot {
public:
    static constexpr float LookAhead = 28.0f;       // units of track the bot looks at
    static constexpr float ObstacleAhead = 9.0f;    // beyond the chain's front, an obstacle this close is dodged
    static constexpr float ChainTop = 1.6f;         // a collider lower than this reaches the chain
    static constexpr float ChipClearance = 0.7f;    // how far to keep a chip's centre from a swept lane

    static constexpr float BetAhead = 30.0f;         // a lens this close is steered for

    explicit GreedyBot(uint64_t seed = 1) : _seed(seed) {}

    void Frame(GameSceneMediator* mediator, Platform::FingerInput& input) override;

    // The sideways position the bot wants, given what lies ahead.
    float ChooseTargetX(GameSceneMediator& mediator);
    // The outcome the bot backs on `challenge` (chosen once, when first seen).
    int32_t ChosenLensIndex(const BaseChallengeEntity& challenge);

private:
    // The x of the nearest open lens of the chosen outcome of a challenge just ahead.
    std::optional<float> BetTargetX(const Platform::Vector3& runner);
    // The challenges, free tokens, groups and obstacles of the level on screen, active
    // ones in hierarchy order (the order a find of each type returns), read from what the
    // level keeps rather than found by walking the scene: the bot reads their state and
    // positions every frame.
    void ReadLevel(GameScene& scene);
    // ChooseTargetX on the lists ReadLevel made this frame.
    float TargetX(GameSceneMediator& mediator);
    // Widens each obstacle's swept lane by where its collider is now.
    void WatchObstacles();
    // `wanted`, or the nearest x outside the lanes of the obstacles the chain is passing
    // (`wanted` when every x lies in one: no steering gets past, only timing).
    float ClearOfObstacles(const Platform::Vector3& runner, float reach, float wanted) const;

    uint64_t _seed;
    std::vector<std::pair<Platform::Ref<BaseChallengeEntity>, int32_t>> _choices;
    uint64_t _challengesSeen = 0;
    std::vector<BaseChallengeEntity*> _challenges;
    std::vector<TokenEntity*> _tokens;
    // With the collider each one had when the bot first met it (none is added later).
    template <typename T>
    struct Watched {
        Platform::Ref<T> entity;
        Platform::Ref<Platform::Collider> collider;
    };
    std::vector<std::pair<TokenGroupEntity*, const Platform::Collider*>> _groups;
    std::vector<std::pair<ObstacleEntity*, const Platform::Collider*>> _obstacles;
    std::vector<Watched<ObstacleEntity>> _watchedObstacles;  // the level's, met once per level
    // The level's token groups with the challenges' prize groups merged in, in hierarchy
    // order; merged again when a prize is laid out or another level comes.
    std::vector<Watched<TokenGroupEntity>> _mergedGroups;
    Platform::Ref<GameScene> _mergedFor;  // the level scene they were merged for
    size_t _mergedPrizeGroups = 0;
    struct Lane {
        Platform::Ref<ObstacleEntity> obstacle;  // reads empty once the level is gone
        float z, minX, maxX;
    };
    std::vector<Lane> _lanes;  // what each obstacle was seen to sweep, kept across finds
    bool _down = false;
    Platform::Vector2 _finger{270, 600};
};

}  // namespace Velmora::Game

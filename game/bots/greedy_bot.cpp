/*
 * Steers a runner through a level by turning what lies ahead into drags of one finger. In play,
 * each frame takes a fresh look at the scene, updates the lanes that obstacles sweep, picks a
 * sideways target and moves the finger by a capped step towards it. A bet on a challenge comes
 * before tokens and obstacles. That order matters: the later steps use raw pointers and lanes
 * which the earlier ones have just refilled. Lens choices, merged groups and obstacle lanes are
 * remembered between frames through references that can tell when their object is gone.
 */
#include "game/bots/greedy_bot.h"

#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/lens_entity.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/runner/obstacle_entity.h"
#include "game/runner/player_entity.h"
#include "game/runner/token_entity.h"
#include "game/runner/token_group_entity.h"
#include "game/shared/game_values.h"
#include "platform/input/finger_input.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_system.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Game {

namespace {
constexpr int FingerId = 1;
// One screen unit of finger movement moves the runner this far (multiplier 4 × 0.01).
constexpr float UnitsPerPixel = GameValues::HorizontalFingerMultiplier * PlayerEntity::HorizontalMoveScale;
// The finger travel that, once multiplied, just reaches the game's largest accepted delta.
constexpr float MaxPixelsPerFrame = GameValues::MaxHorizontalFingerDelta / GameValues::HorizontalFingerMultiplier;
}  // namespace

// Picks one outcome per challenge and sticks to it, so the runner does not waver between lenses
// from frame to frame. A challenge without lenses answers -1 and is not remembered, so it uses up
// no turn and is asked again later.
int32_t GreedyBot::ChosenLensIndex(const BaseChallengeEntity& challenge) {
    // By the object's life, not its address: a later level's challenge may be built where
    // a destroyed one was, and must get a choice of its own.
    const void* life = challenge.Life().get();
    for (const auto& [seen, index] : _choices)
        if (seen.Identity() == life) return index;
    const auto& lenses = challenge.LensEntitiesByLensIndex();
    if (lenses.empty()) return -1;
    // One splitmix step of the seed and the challenge's turn: the same seed backs the same
    // outcomes, whatever else happens in the run.
    uint64_t z = _seed + 0x9E3779B97F4A7C15ull * (++_challengesSeen);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The remainder is a position in the list, and the lens index is read from there: with three
    // outcomes, a remainder of 2 takes the third entry's index, whatever number that is.
    const int32_t index = lenses[static_cast<size_t>(z % lenses.size())].first;
    // Choices of challenges that are gone are let go.
    std::erase_if(_choices, [](const auto& choice) { return !choice.first.Alive(); });
    _choices.emplace_back(Platform::Ref<BaseChallengeEntity>(const_cast<BaseChallengeEntity*>(&challenge)), index);
    return index;
}

// Refills the lists of raw pointers that the rest of the frame works from; they hold only while
// nothing in the scene is destroyed. The costly merge, sort and collider lookups are kept across
// frames, while activity is checked anew on each call.
void GreedyBot::ReadLevel(GameScene& scene) {
    const auto active = [](const auto* c) { return c && c->GetGameObject().ActiveInHierarchy(); };
    _challenges.clear();
    size_t prizeGroups = 0;
    for (const auto& ref : scene.ChallengeEntities()) {
        BaseChallengeEntity* challenge = ref.Get();
        if (!challenge) continue;
        // Counted before the activity check, so inactive challenges' prizes enter the total that
        // triggers a new merge.
        prizeGroups += challenge->PrizeGroups().size();
        if (active(challenge)) _challenges.push_back(challenge);
    }
    // Prize groups lie under their challenge, among the level's own groups: merged in by
    // hierarchy order once each time a prize is laid out.
    if (_mergedFor.Get() != &scene || _mergedPrizeGroups != prizeGroups) {
        std::vector<Platform::Ref<TokenGroupEntity>> groups = scene.TokenGroupEntities();
        for (const auto& ref : scene.ChallengeEntities())
            if (const BaseChallengeEntity* challenge = ref.Get())
                groups.insert(groups.end(), challenge->PrizeGroups().begin(), challenge->PrizeGroups().end());
        // Must come before the sort, whose comparison dereferences both references.
        std::erase_if(groups, [](const auto& ref) { return !ref.Alive(); });
        std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
            return a->GetTransform().ComesBefore(b->GetTransform());
        });
        _mergedGroups.clear();
        for (const auto& ref : groups) _mergedGroups.push_back({ref, ref->template GetComponent<Platform::Collider>()});
        // Obstacles are gathered only when the scene changes; a newly laid out prize leaves this
        // list as it is.
        if (_mergedFor.Get() != &scene) {
            _watchedObstacles.clear();
            for (const auto& ref : scene.ObstacleEntities())
                _watchedObstacles.push_back({ref, ref ? ref->GetComponent<Platform::Collider>() : nullptr});
        }
        _mergedFor = Platform::Ref<GameScene>(&scene);
        _mergedPrizeGroups = prizeGroups;
    }
    _groups.clear();
    for (const auto& w : _mergedGroups)
        if (TokenGroupEntity* group = w.entity.Get(); active(group)) _groups.emplace_back(group, w.collider.Get());
    _tokens.clear();
    for (const auto& ref : scene.LooseTokenEntities())
        if (TokenEntity* token = ref.Get(); active(token) && token->CurrentState() == TokenEntity::State::Free)
            _tokens.push_back(token);
    _obstacles.clear();
    for (const auto& w : _watchedObstacles)
        if (ObstacleEntity* obstacle = w.entity.Get(); active(obstacle)) _obstacles.emplace_back(obstacle, w.collider.Get());
}

// Finds the sideways position of the nearest live lens of each challenge's chosen outcome, or
// nothing when none is within BetAhead. Lenses level with or behind the runner are ignored.
std::optional<float> GreedyBot::BetTargetX(const Platform::Vector3& runner) {
    std::optional<float> best;
    float bestZ = BetAhead;
    for (BaseChallengeEntity* challenge : _challenges) {
        const int32_t chosen = ChosenLensIndex(*challenge);
        for (const auto& [index, lenses] : challenge->LensEntitiesByLensIndex()) {
            if (index != chosen) continue;
            for (const auto& lens : lenses) {
                const Platform::Collider* trigger = lens ? lens->TriggerCollider() : nullptr;
                if (!trigger || !trigger->Enabled() || !lens->GetGameObject().ActiveInHierarchy()) continue;
                const Platform::Vector3 q = lens->GetTransform().Position();
                const float ahead = q.z - runner.z;
                if (ahead <= 0 || ahead > BetAhead) continue;
                // The nearest lens of that outcome; among several across, the one closest sideways.
                if (ahead < bestZ - 0.5f || (std::fabs(ahead - bestZ) <= 0.5f && best && std::fabs(q.x - runner.x) < std::fabs(*best - runner.x))) {
                    // With the runner at x 0, a lens 10 ahead at x 2 gives way to one 10.3 ahead
                    // at x -1: they are within half a unit in depth, and the second is closer
                    // sideways.
                    bestZ = ahead;
                    best = q.x;
                }
            }
        }
    }
    return best;
}

float GreedyBot::ChooseTargetX(GameSceneMediator& mediator) {
    if (!mediator.Scene().PlayerEntity()) return 0;
    ReadLevel(mediator.Scene());
    return TargetX(mediator);
}

// Needs ReadLevel to have run in the same frame. A bet returns at once, without the obstacle
// check; otherwise the pickup target is shifted clear of obstacles.
float GreedyBot::TargetX(GameSceneMediator& mediator) {
    PlayerEntity* player = mediator.Scene().PlayerEntity();
    if (!player) return 0;
    const Platform::Vector3 p = player->GetTransform().Position();
    // Nothing is added, moved or destroyed while the bot looks, so the lists hold.
    if (const std::optional<float> bet = BetTargetX(p))
        return std::clamp(*bet, GameValues::PlatformMinMax.x, GameValues::PlatformMinMax.y);

    float bestZ = LookAhead;
    // With nothing to collect ahead, the runner keeps its present line.
    float target = p.x;
    for (const TokenEntity* t : _tokens) {
        const Platform::Vector3 q = t->GetTransform().Position();
        if (q.z > p.z && q.z - p.z < bestZ) {
            bestZ = q.z - p.z;
            target = q.x;
        }
    }
    for (const auto& [g, collider] : _groups) {
        if (collider && !collider->Enabled()) continue;
        const Platform::Vector3 q = g->GetTransform().Position();
        // A group is worth more than a single token: prefer it unless much farther.
        if (q.z > p.z && q.z - p.z < bestZ + 6.0f) {
            bestZ = q.z - p.z;
            target = q.x;
        }
    }
    // The longer the chain of tokens, the farther ahead an obstacle already counts.
    const float reach = static_cast<float>(player->TokenCount()) * PlayerEntity::TokenSpacing + ObstacleAhead;
    target = ClearOfObstacles(p, reach, std::clamp(target, GameValues::PlatformMinMax.x, GameValues::PlatformMinMax.y));
    return std::clamp(target, GameValues::PlatformMinMax.x, GameValues::PlatformMinMax.y);
}

// Widens each obstacle's lane to cover every low position seen so far, so a moving obstacle blocks
// its whole observed sweep: seen at -1 to 0 and later at 0.5 to 1.5, it holds -1 to 1.5.
void GreedyBot::WatchObstacles() {
    std::erase_if(_lanes, [](const Lane& l) { return !l.obstacle.Get(); });
    for (const auto& entry : _obstacles) {
        ObstacleEntity* o = entry.first;
        const Platform::Collider* collider = entry.second;
        if (!collider || !collider->Enabled()) continue;
        const Platform::WorldShape shape = collider->ComputeWorldShape();
        auto lane = std::find_if(_lanes.begin(), _lanes.end(), [o](const Lane& l) { return l.obstacle.Get() == o; });
        // The inverted bounds mark a lane never yet seen low; ClearOfObstacles skips it while minX
        // exceeds maxX.
        if (lane == _lanes.end()) lane = _lanes.insert(_lanes.end(), Lane{Platform::Ref<ObstacleEntity>(o), shape.center.z, 1e9f, -1e9f});
        lane->z = shape.center.z;
        if (shape.aabbMin.y > ChainTop) continue;  // swinging overhead: the chain passes below
        lane->minX = std::min(lane->minX, shape.aabbMin.x);
        lane->maxX = std::max(lane->maxX, shape.aabbMax.x);
    }
}

// Returns the free position closest to the wanted one, trying the platform's edges and both sides
// of each lane in range. When all candidates are blocked, it returns the wanted position
// unchanged.
float GreedyBot::ClearOfObstacles(const Platform::Vector3& runner, float reach, float wanted) const {
    const float lo = GameValues::PlatformMinMax.x, hi = GameValues::PlatformMinMax.y;
    auto blocked = [&](float x) {
        for (const Lane& l : _lanes) {
            if (l.minX > l.maxX || l.z < runner.z - 1.0f || l.z > runner.z + reach) continue;
            if (x > l.minX - ChipClearance && x < l.maxX + ChipClearance) return true;
        }
        return false;
    };
    if (!blocked(wanted)) return wanted;
    std::optional<float> best;
    auto consider = [&](float x) {
        x = std::clamp(x, lo, hi);
        if (!blocked(x) && (!best || std::fabs(x - wanted) < std::fabs(*best - wanted))) best = x;
    };
    consider(lo);
    consider(hi);
    for (const Lane& l : _lanes) {
        if (l.minX > l.maxX || l.z < runner.z - 1.0f || l.z > runner.z + reach) continue;
        // The extra 0.05 puts the candidate clearly outside the blocked span, so rounding cannot
        // count it as blocked. It is still tested against the other lanes.
        consider(l.minX - ChipClearance - 0.05f);
        consider(l.maxX + ChipClearance + 0.05f);
    }
    return best.value_or(wanted);
}

void GreedyBot::Frame(GameSceneMediator* mediator, Platform::FingerInput& input) {
    if (!mediator) return;
    switch (mediator->Stage()) {
        case GameStage::Idle:
            // One press per run: the finger stays down through play, and _down keeps a second
            // touch from starting while the stage remains Idle.
            if (!_down) {
                _finger = {270, 600};
                input.TouchBegan(FingerId, _finger);
                _down = true;
            }
            break;
        case GameStage::Playing: {
            PlayerEntity* player = mediator->Scene().PlayerEntity();
            if (!player || !_down) break;
            ReadLevel(mediator->Scene());
            WatchObstacles();
            const float gap = TargetX(*mediator) - player->GetTransform().Position().x;
            // A gap of 1 unit asks for 1 / 0.04 = 25 units of finger travel, cut to the frame's
            // limit; the next frames cover what is left.
            const float pixels = std::clamp(gap / UnitsPerPixel, -MaxPixelsPerFrame, MaxPixelsPerFrame);
            _finger.x += pixels;
            input.TouchMoved(FingerId, _finger);
            break;
        }
        default:
            // Any other stage lifts the finger once, which lets the next Idle stage press again.
            if (_down) {
                input.TouchEnded(FingerId, _finger);
                _down = false;
            }
            break;
    }
}

}  // namespace Velmora::Game

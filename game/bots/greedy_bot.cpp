/*
 * Steers the runner by moving one simulated finger. Each playing frame refreshes the cached object
 * lists, widens the obstacle lanes, picks a sideways target and turns the gap to it into finger
 * movement. A lens of the chosen outcome takes precedence; otherwise the target is a pickup ahead,
 * shifted out of the lanes that obstacles have swept. The lists, lanes and choices hold Refs
 * across frames, so an entry is checked for life before it is used.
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
#include <typeinfo>

namespace Velmora::Game {

namespace {
constexpr int FingerId = 1;
// One screen unit of finger movement moves the runner this far (multiplier 4 × 0.01).
constexpr float UnitsPerPixel = GameValues::HorizontalFingerMultiplier * PlayerEntity::HorizontalMoveScale;
constexpr float MaxPixelsPerFrame = GameValues::MaxHorizontalFingerDelta / GameValues::HorizontalFingerMultiplier;
}  // namespace

int32_t GreedyBot::ChosenLensIndex(const BaseChallengeEntity& challenge) {
    // By the object's life, not its address: a later level's challenge may be built where
    // a destroyed one was, and must get a choice of its own.
    const void* life = challenge.Life().get();
    for (const auto& [seen, index] : _choices)
        if (seen.Identity() == life) return index;
    const auto& lenses = challenge.LensEntitiesByLensIndex();
    // Without lenses nothing is drawn or remembered and the turn counter stays put, so the
    // challenge is looked at afresh on the next call.
    if (lenses.empty()) return -1;
    // One splitmix step of the seed and the challenge's turn: the same seed backs the same
    // outcomes, whatever else happens in the run.
    uint64_t z = _seed + 0x9E3779B97F4A7C15ull * (++_challengesSeen);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The remainder picks a slot, but the slot's lens index is what is returned: with lens indices
    // 5 and 2, a remainder of 1 gives 2.
    const int32_t index = lenses[static_cast<size_t>(z % lenses.size())].first;
    // Choices of challenges that are gone are let go.
    std::erase_if(_choices, [](const auto& choice) { return !choice.first.Alive(); });
    // The Ref is to a non-const type, hence the cast; nothing is changed through it here.
    _choices.emplace_back(Platform::Ref<BaseChallengeEntity>(const_cast<BaseChallengeEntity*>(&challenge)), index);
    return index;
}

namespace {
// Powers of two, so one byte can hold several kinds at once when the components of an object are
// combined.
enum KindBits : uint8_t { ChallengeKind = 1, TokenKind = 2, GroupKind = 4, ObstacleKind = 8 };

template <typename T>
void AppendFound(const Platform::GameObject& go, std::vector<T*>& scratch, std::vector<Platform::Ref<T>>& out) {
    // Emptied first, so what the previous object held is not appended a second time; the storage
    // is reused across the walk.
    scratch.clear();
    go.GetComponents(scratch);
    out.insert(out.end(), scratch.begin(), scratch.end());
}
}  // namespace

// typeid of a polymorphic reference gives the object's real type, so the four casts run once per
// concrete type and the map answers from then on. The casts accept derived classes, so a specific
// challenge still counts as ChallengeKind. Types that match nothing are stored as 0, which spares
// them the casts too.
uint8_t GreedyBot::KindsOf(const Platform::Component& component) {
    const std::type_info* type = &typeid(component);
    if (const auto it = _kinds.find(type); it != _kinds.end()) return it->second;
    uint8_t kinds = 0;
    if (dynamic_cast<const BaseChallengeEntity*>(&component)) kinds |= ChallengeKind;
    if (dynamic_cast<const TokenEntity*>(&component)) kinds |= TokenKind;
    if (dynamic_cast<const TokenGroupEntity*>(&component)) kinds |= GroupKind;
    if (dynamic_cast<const ObstacleEntity*>(&component)) kinds |= ObstacleKind;
    _kinds.emplace(type, kinds);
    return kinds;
}

void GreedyBot::Collect(const Platform::GameObject& go) {
    // The walk can stop here, because the children of an inactive object are inactive in the
    // hierarchy as well.
    if (!go.ActiveInHierarchy()) return;
    uint8_t kinds = 0;
    for (const auto& c : go.Components()) kinds |= KindsOf(*c);
    // Only objects that hold one of the four are asked for them, as a find would ask.
    if (kinds & ChallengeKind) AppendFound(go, _foundChallenges, _challenges);
    if (kinds & TokenKind) AppendFound(go, _foundTokens, _tokens);
    if (kinds & GroupKind) AppendFound(go, _foundGroups, _groups);
    if (kinds & ObstacleKind) AppendFound(go, _foundObstacles, _obstacles);
    for (const auto& child : go.GetTransform().Children()) Collect(*child);
}

void GreedyBot::RefreshFinds(Platform::SceneSystem& scenes) {
    // _findsMade covers the first call, when a hierarchy version of 0 would match the initial
    // _findsVersion although no walk has been made.
    if (_findsMade && _findsVersion == scenes.HierarchyVersion()) return;
    // One walk fills the four lists, each in the order a find of its type returns.
    _challenges.clear();
    _tokens.clear();
    _groups.clear();
    _obstacles.clear();
    for (Platform::Scene* scene : scenes.LoadedScenes())
        for (int i = 0; i < scene->RootCount(); ++i) Collect(scene->GetRoot(i));
    _findsVersion = scenes.HierarchyVersion();
    _findsMade = true;
}

std::optional<float> GreedyBot::BetTargetX(const Platform::Vector3& runner) {
    std::optional<float> best;
    float bestZ = BetAhead;
    for (const auto& ref : _challenges) {
        BaseChallengeEntity* challenge = ref.Get();
        if (!challenge) continue;
        const int32_t chosen = ChosenLensIndex(*challenge);
        for (const auto& [index, lenses] : challenge->LensEntitiesByLensIndex()) {
            if (index != chosen) continue;
            for (const auto& lens : lenses) {
                const Platform::Collider* trigger = lens ? lens->TriggerCollider() : nullptr;
                // Passing over lenses whose trigger is off lets the bot return to pickups once a
                // challenge has closed its lenses.
                if (!trigger || !trigger->Enabled() || !lens->GetGameObject().ActiveInHierarchy()) continue;
                const Platform::Vector3 q = lens->GetTransform().Position();
                const float ahead = q.z - runner.z;
                if (ahead <= 0 || ahead > BetAhead) continue;
                // The nearest lens of that outcome; among several across, the one closest sideways.
                if (ahead < bestZ - 0.5f || (std::fabs(ahead - bestZ) <= 0.5f && best && std::fabs(q.x - runner.x) < std::fabs(*best - runner.x))) {
                    // With bestZ at 12, a lens 11 ahead replaces it on distance alone, while one
                    // 12.3 ahead counts as the same row and wins only if its x is nearer the
                    // runner's.
                    bestZ = ahead;
                    best = q.x;
                }
            }
        }
    }
    return best;
}

// Tries a bet first, then pickups, and falls back to the runner's own x, which keeps it going
// straight. A bet is only clamped to the platform; the other targets also pass through
// ClearOfObstacles.
float GreedyBot::ChooseTargetX(GameSceneMediator& mediator) {
    PlayerEntity* player = mediator.Scene().PlayerEntity();
    if (!player) return 0;
    const Platform::Vector3 p = player->GetTransform().Position();
    // Nothing is added, moved or destroyed while the bot looks, so the lists hold.
    RefreshFinds(player->System());
    if (const std::optional<float> bet = BetTargetX(p))
        return std::clamp(*bet, GameValues::PlatformMinMax.x, GameValues::PlatformMinMax.y);

    float bestZ = LookAhead;
    float target = p.x;
    for (const auto& ref : _tokens) {
        const TokenEntity* t = ref.Get();
        if (!t) continue;
        if (t->CurrentState() != TokenEntity::State::Free) continue;
        const Platform::Vector3 q = t->GetTransform().Position();
        if (q.z > p.z && q.z - p.z < bestZ) {
            bestZ = q.z - p.z;
            target = q.x;
        }
    }
    for (const auto& ref : _groups) {
        const TokenGroupEntity* g = ref.Get();
        if (!g) continue;
        const auto* collider = g->GetComponent<Platform::Collider>();
        // A group with no collider still counts; only one whose collider is switched off is passed
        // over.
        if (collider && !collider->Enabled()) continue;
        const Platform::Vector3 q = g->GetTransform().Position();
        // A group is worth more than a single token: prefer it unless much farther.
        if (q.z > p.z && q.z - p.z < bestZ + 6.0f) {
            // Against a token 10 ahead, a group less than 16 ahead is taken. With no token found
            // bestZ is still 28, so the first group counts up to 34.
            bestZ = q.z - p.z;
            target = q.x;
        }
    }
    // The chain runs ahead of the runner by one spacing per token, so the longer it is, the
    // earlier an obstacle has to matter.
    const float reach = static_cast<float>(player->TokenCount()) * PlayerEntity::TokenSpacing + ObstacleAhead;
    target = ClearOfObstacles(p, reach, std::clamp(target, GameValues::PlatformMinMax.x, GameValues::PlatformMinMax.y));
    return std::clamp(target, GameValues::PlatformMinMax.x, GameValues::PlatformMinMax.y);
}

// Has to run before ChooseTargetX in a frame, so that ClearOfObstacles knows where the obstacles
// are now. Lanes only widen: a collider seen at x -1 to 0 and later at 0.5 to 1.5 leaves a lane
// from -1 to 1.5.
void GreedyBot::WatchObstacles() {
    std::erase_if(_lanes, [](const Lane& l) { return !l.obstacle.Get(); });
    for (const auto& ref : _obstacles) {
        const ObstacleEntity* o = ref.Get();
        if (!o) continue;
        const auto* collider = o->GetComponent<Platform::Collider>();
        if (!collider || !collider->Enabled()) continue;
        const Platform::WorldShape shape = collider->ComputeWorldShape();
        auto lane = std::find_if(_lanes.begin(), _lanes.end(), [o](const Lane& l) { return l.obstacle.Get() == o; });
        // Starts inverted, minX above maxX, so the first min and max take over the collider's
        // bounds. A lane still inverted has not been seen at chain height, and ClearOfObstacles
        // skips it.
        if (lane == _lanes.end()) lane = _lanes.insert(_lanes.end(), Lane{ref, shape.center.z, 1e9f, -1e9f});
        lane->z = shape.center.z;
        if (shape.aabbMin.y > ChainTop) continue;  // swinging overhead: the chain passes below
        lane->minX = std::min(lane->minX, shape.aabbMin.x);
        lane->maxX = std::max(lane->maxX, shape.aabbMax.x);
    }
}

float GreedyBot::ClearOfObstacles(const Platform::Vector3& runner, float reach, float wanted) const {
    const float lo = GameValues::PlatformMinMax.x, hi = GameValues::PlatformMinMax.y;
    auto blocked = [&](float x) {
        for (const Lane& l : _lanes) {
            // An obstacle counts from `reach` ahead until it is one unit behind the runner, so the
            // bot does not swerve back while still passing it.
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
        // The extra 0.05 puts the candidate clearly outside the padded lane. A lane from 0 to 1
        // offers -0.75 and 1.75; for a wanted 0.2 the first is nearer, 0.95 against 1.55. Each
        // candidate is tested against all lanes, so leaving one never means landing in another.
        consider(l.minX - ChipClearance - 0.05f);
        consider(l.maxX + ChipClearance + 0.05f);
    }
    return best.value_or(wanted);
}

// The finger goes down once in Idle, moves during Playing and lifts in any other stage. Lifting
// clears _down, so the next Idle puts the finger back at its starting point and begins a new
// touch.
void GreedyBot::Frame(GameSceneMediator* mediator, Platform::FingerInput& input) {
    if (!mediator) return;
    switch (mediator->Stage()) {
        case GameStage::Idle:
            if (!_down) {
                _finger = {270, 600};
                input.TouchBegan(FingerId, _finger);
                _down = true;
            }
            break;
        case GameStage::Playing: {
            PlayerEntity* player = mediator->Scene().PlayerEntity();
            if (!player || !_down) break;
            // WatchObstacles reads the obstacle list, so it is refreshed here; the call inside
            // ChooseTargetX then finds the version unchanged and returns at once.
            RefreshFinds(player->System());
            WatchObstacles();
            const float gap = ChooseTargetX(*mediator) - player->GetTransform().Position().x;
            // A gap of 1 unit asks for 1 / 0.04 = 25 pixels. The cap spreads a larger gap over
            // several frames.
            const float pixels = std::clamp(gap / UnitsPerPixel, -MaxPixelsPerFrame, MaxPixelsPerFrame);
            _finger.x += pixels;
            input.TouchMoved(FingerId, _finger);
            break;
        }
        default:
            if (_down) {
                input.TouchEnded(FingerId, _finger);
                _down = false;
            }
            break;
    }
}

}  // namespace Velmora::Game

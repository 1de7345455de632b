// The chain on the bending spline: the path's nodes trail the runner one step apart,
// every chip is placed on the spline point nearest its slot, and an obstacle breaks the
// chain: every third chip of the broken run is lost, the rest land 10–20 units ahead and
// become collectable once they are down.
#include "runner_scene.h"

#include "game/shared/game_values.h"
#include "game/shared/layer_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace Velmora::Game {
namespace {

using RunnerTests::RunnerScene;
using Platform::Vector3;

class TokenChain : public ::testing::Test {
protected:
    std::vector<TokenEntity*> Chain(int n) {
        std::vector<TokenEntity*> chips;
        for (int i = 0; i < n; ++i) {
            chips.push_back(&scene.Chip());
            runner.AddTokenEntity(*chips.back());
        }
        return chips;
    }
    void Place() {
        spline.UpdateNodes(runner);
        runner.UpdateTokenEntities(spline);
    }

    RunnerScene scene;
    PlayerEntity& runner = scene.Runner({0, 0, 10});
    PlayerSplineEntity& spline = scene.PlayerSpline(8);
};

TEST_F(TokenChain, AnEmptyChainPlacesNothing) {
    TokenEntity& free = scene.Chip({3, 0, 11});
    Place();
    EXPECT_EQ(runner.SampleCount(), 0);
    EXPECT_EQ(free.Transform().Position(), Vector3(3, 0, 11));
    EXPECT_EQ(free.CurrentState(), TokenEntity::State::Free);
}

TEST_F(TokenChain, OneChipSitsOnTheSplineTwoUnitsAheadAtHeightOne) {
    runner.AddTokenEntity(scene.Chip({-3, 0, 0}));
    Place();
    EXPECT_NEAR(glm::distance(runner.GetTokenEntity(0)->Transform().Position(), Vector3(0, 1, 12)), 0.0f, 2e-3f);
}

TEST_F(TokenChain, ChipsFollowHalfAUnitApartAndPileUpAtTheSplinesEnd) {
    const auto chips = Chain(20);  // slots reach 2 + 0.5 × 19 = 11.5 ahead; the spline ends 9 ahead
    Place();
    for (int i = 0; i < 20; ++i) {
        const float expected = 10 + std::min(2.0f + 0.5f * static_cast<float>(i), 9.0f);
        const Vector3 p = chips[static_cast<size_t>(i)]->Transform().Position();
        EXPECT_NEAR(p.z, expected, 2e-3f) << "slot " << i;
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 1.0f);
    }
}

TEST_F(TokenChain, ThePathStartsAheadOfTheRunnerAndItsNodesTrailASideStepOneStepApart) {
    runner.MoveHorizontally(200);  // to x = 2
    // local x of nodes 0, 1, 2 after each step: a quarter of the gap to the node before
    // (as it was a step ago), node 0 chasing the runner.
    const float expected[][3] = {
        {0.5f, 0, 0},
        {0.875f, 0.125f, 0},
        {1.15625f, 0.3125f, 0.03125f},
    };
    for (const auto& row : expected) {
        spline.UpdateNodes(runner);
        for (int n = 0; n < 3; ++n) EXPECT_NEAR(spline.Node(n)->LocalPosition().x, row[n], 1e-5f) << "node " << n;
    }
    EXPECT_EQ(spline.GetTransform().Position(), Vector3(0, 1, 12));
    EXPECT_FLOAT_EQ(spline.Node(3)->LocalPosition().z, 3.0f);
}

TEST_F(TokenChain, ANodeNeverMovesMoreThanOneUnitInAStep) {
    spline.Node(0)->SetLocalPosition({-2, 0, 0});
    runner.MoveHorizontally(400);  // to x = 4: a gap of 6, a quarter of it 1.5
    spline.UpdateNodes(runner);
    EXPECT_FLOAT_EQ(spline.Node(0)->LocalPosition().x, -1.0f);
}

TEST_F(TokenChain, PlacementEveryFixedStepKeepsTheChainAheadOfAMovingRunner) {
    const auto chips = Chain(3);
    runner.SetMovementDirection({0, 0, 1});
    for (int i = 0; i < 50; ++i) {
        scene.app.Step();
        Place();
    }
    const float z = runner.Transform().Position().z;
    EXPECT_GT(z, 20.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(chips[static_cast<size_t>(i)]->Transform().Position().z, z + 2 + 0.5f * static_cast<float>(i), 2e-3f);
}

// A run of five, broken at its first chip (table: chain length, hit slot).
TEST_F(TokenChain, BreakingLosesEveryThirdChipOfTheRunAndScattersTheRestAhead) {
    const struct {
        int n, k;
    } cases[] = {{5, 0}, {7, 2}};
    for (const auto& c : cases) {
        RunnerScene s;
        PlayerEntity& r = s.Runner({0, 0, 10});
        PlayerSplineEntity& path = s.PlayerSpline(8);
        std::vector<Platform::Ref<TokenEntity>> chips;
        for (int i = 0; i < c.n; ++i) {
            TokenEntity& chip = s.Chip();
            r.AddTokenEntity(chip);
            chips.emplace_back(&chip);
        }
        path.UpdateNodes(r);
        r.UpdateTokenEntities(path);
        TokenEntity& hit = *chips[static_cast<size_t>(c.k)];
        const float hitZ = hit.Transform().Position().z;
        r.BreakTokenChain(hit);

        ASSERT_EQ(r.TokenCount(), c.k) << "n " << c.n;
        for (int i = 0; i < c.k; ++i) EXPECT_EQ(r.GetTokenEntity(i), chips[static_cast<size_t>(i)].Get());
        for (int i = c.k; i < c.n; ++i) {
            TokenEntity& chip = *chips[static_cast<size_t>(i)];
            EXPECT_EQ(chip.CurrentState(), TokenEntity::State::Destroyed);
            EXPECT_EQ(chip.GetGameObject().Layer(), 0);
            EXPECT_FALSE(chip.Collider()->Enabled());
            EXPECT_EQ(chip.Transform().Parent(), nullptr);
        }
        s.app.Advance(0.8, 0.02);  // every hop is over (at most 0.75 s)
        for (int i = c.k; i < c.n; ++i) {
            const int j = i - c.k;
            TokenEntity* chip = chips[static_cast<size_t>(i)].Get();
            ASSERT_NE(chip, nullptr);
            if (j % 3 == 0) {
                EXPECT_EQ(chip->CurrentState(), TokenEntity::State::Destroyed) << "run position " << j << " is lost";
                continue;
            }
            EXPECT_EQ(chip->CurrentState(), TokenEntity::State::Free) << "run position " << j << " scatters";
            const Vector3 p = chip->Transform().Position();
            EXPECT_GE(p.z, hitZ + 10 - 1e-4f);
            EXPECT_LE(p.z, hitZ + 20 + 1e-4f);
            EXPECT_FLOAT_EQ(p.x, std::round(p.x));
            EXPECT_GE(p.x, -5.0f);
            EXPECT_LE(p.x, 4.0f);
            EXPECT_NEAR(p.y, 0.001f * static_cast<float>(j), 1e-5f);
            EXPECT_NEAR(glm::length(Platform::Math::EulerAngles(chip->Transform().LocalRotation())), 0.0f, 1e-2f);
        }
        s.app.Advance(5.0, 0.05);  // the lost ones fly off and are gone
        for (int i = c.k; i < c.n; ++i)
            EXPECT_EQ(chips[static_cast<size_t>(i)].Alive(), (i - c.k) % 3 != 0) << "slot " << i;
    }
}

// Where the scattered chips of one long broken run land on x, counted per whole x.
std::map<int, int> ScatterLandingHistogram(Platform::Vector2 steeringLimits) {
    const Platform::Vector2 saved = GameValues::PlatformMinMax;
    GameValues::PlatformMinMax = steeringLimits;
    RunnerScene s;
    PlayerEntity& r = s.Runner({0, 0, 10});
    PlayerSplineEntity& path = s.PlayerSpline(8);
    std::vector<Platform::Ref<TokenEntity>> chips;
    for (int i = 0; i < 600; ++i) {
        TokenEntity& chip = s.Chip();
        r.AddTokenEntity(chip);
        chips.emplace_back(&chip);
    }
    path.UpdateNodes(r);
    r.UpdateTokenEntities(path);
    r.BreakTokenChain(*chips.front());
    s.app.Advance(0.8, 0.02);
    std::map<int, int> histogram;
    for (size_t j = 0; j < chips.size(); ++j) {
        if (j % 3 == 0) continue;
        const float x = chips[j]->Transform().Position().x;
        EXPECT_FLOAT_EQ(x, std::round(x)) << "run position " << j;
        ++histogram[static_cast<int>(std::lround(x))];
    }
    GameValues::PlatformMinMax = saved;
    return histogram;
}

TEST(TokenChainScatter, ChipsLandOnAWholeXFromMinusFiveToFourWhateverTheSteeringLimits) {
    const std::map<int, int> full = ScatterLandingHistogram({-4.0f, 4.0f});
    int total = 0;
    for (const auto& [x, count] : full) total += count;
    EXPECT_EQ(total, 400);
    // 400 draws over ten values: each is expected 40 times.
    for (int x = -5; x <= 4; ++x) EXPECT_GT(full.count(x) ? full.at(x) : 0, 15) << "x " << x;
    EXPECT_EQ(full.count(5), 0u) << "the upper bound is never drawn";
    EXPECT_EQ(full.begin()->first, -5);
    EXPECT_EQ(full.rbegin()->first, 4);
    // A race that narrows the steering to (-4, 0) does not move where chips land.
    EXPECT_EQ(ScatterLandingHistogram({-4.0f, 0.0f}), full);
}

TEST_F(TokenChain, BreakingAtTheLastChipLosesOnlyThatChip) {
    const auto chips = Chain(4);
    Place();
    Platform::Ref<TokenEntity> last(chips[3]);
    runner.BreakTokenChain(*chips[3]);
    EXPECT_EQ(runner.TokenCount(), 3);
    EXPECT_EQ(last->CurrentState(), TokenEntity::State::Destroyed);
    scene.app.Advance(5.1, 0.05);
    EXPECT_FALSE(last.Alive());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(runner.GetTokenEntity(i)->CurrentState(), TokenEntity::State::InPlayer);
}

TEST_F(TokenChain, AChipNotInTheChainBreaksNothing) {
    Chain(3);
    TokenEntity& stray = scene.Chip();
    runner.BreakTokenChain(stray);
    EXPECT_EQ(runner.TokenCount(), 3);
    EXPECT_EQ(stray.CurrentState(), TokenEntity::State::Free);
}

TEST_F(TokenChain, AScatteredChipCannotBeCollectedInTheAirButCanOnceLanded) {
    const auto chips = Chain(2);
    Place();
    Platform::Ref<TokenEntity> scattered(chips[1]);
    runner.BreakTokenChain(*chips[0]);
    Platform::GameObject& probe = scene.Probe(LayerNames::PLAYER_INT, scattered->Transform().Position());
    // The probe sits on the chip all through its hop (the step it lands in included, when
    // the chip may already be free again and is then picked up at once).
    int steps = 0;
    while (scattered->CurrentState() != TokenEntity::State::Free && steps++ < 40) {
        probe.GetTransform().SetPosition(scattered->Transform().Position());
        scene.app.Step();
        if (scattered->CurrentState() != TokenEntity::State::Free) {
            EXPECT_TRUE(scene.tokenSignals.empty()) << "step " << steps;
        }
    }
    EXPECT_GT(steps, 20);  // a hop lasts 0.5–0.75 s
    ASSERT_EQ(scattered->CurrentState(), TokenEntity::State::Free);
    probe.GetTransform().SetPosition(scattered->Transform().Position());
    scene.app.Step();
    EXPECT_EQ(scene.tokenSignals, std::vector<TokenEntity*>{scattered.Get()});
    runner.AddTokenEntity(*scattered);
    EXPECT_EQ(runner.TokenCount(), 1);
}

}  // namespace
}  // namespace Velmora::Game

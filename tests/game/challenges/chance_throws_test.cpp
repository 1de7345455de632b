// Dice and the coin thrown on their real boards from the game's templates, in simulated
// time: every throw rests, nothing leaves the board, and the faces come out fair.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chance_table_scene.h"
#include "game/challenges/coin_entity.h"
#include "game/challenges/dice_entity.h"

using namespace Velmora;
using namespace Velmora::Game;
using Velmora::Game::ChanceTableTests::ChanceTableScene;

namespace {

constexpr int StepsPerCheck = 5;         // the challenges look every 0.1 s
constexpr float RestLimitSeconds = 6.0f;

struct Throw {
    std::vector<int> faces;
    float restSeconds = 0;
    bool rested = false;
    bool stayedOnBoard = true;
};

// Throws every body on a board placed at the origin; stops at the first check that finds all asleep.
template <typename Body, typename Read>
Throw RunThrow(ChanceTableScene& scene, std::vector<Body*> bodies, Read read) {
    scene.app.Step();
    for (Body* b : bodies) b->Throw();
    Throw result;
    int steps = 0;
    while (static_cast<float>(steps) * 0.02f < RestLimitSeconds - 1e-4f) {
        scene.app.Step();
        ++steps;
        for (Body* b : bodies) {
            const Platform::Vector3 p = b->GetTransform().Position();
            if (std::abs(p.x) > 3.0f || std::abs(p.z) > 3.0f || p.y < -0.1f) result.stayedOnBoard = false;
        }
        if (steps % StepsPerCheck != 0) continue;
        if (std::all_of(bodies.begin(), bodies.end(), [](Body* b) { return b->IsSleeping(); })) {
            result.rested = true;
            break;
        }
    }
    result.restSeconds = static_cast<float>(steps) * 0.02f;
    for (Body* b : bodies) result.faces.push_back(read(*b));
    return result;
}

Throw ThrowDice(uint64_t seed) {
    ChanceTableScene scene(seed);
    Platform::Transform& board = scene.Place("Challenges/Dice/DiceBoard").GetTransform();
    std::vector<DiceEntity*> dice;
    for (float x : {-1.0f, 1.0f}) {
        Platform::GameObject& die = scene.prefabs.Instantiate("Challenges/Dice/Die", board);
        die.GetTransform().SetLocalPosition({x, 0.5f, 0});
        dice.push_back(die.GetComponent<DiceEntity>());
    }
    return RunThrow(scene, dice, [](DiceEntity& d) { return d.GetDiceNumber(); });
}

Throw ThrowCoin(uint64_t seed) {
    ChanceTableScene scene(seed);
    Platform::Transform& board = scene.Place("Challenges/CoinFlip/CoinBoard").GetTransform();
    Platform::GameObject& coin = scene.prefabs.Instantiate("Challenges/CoinFlip/Coin", board);
    coin.GetTransform().SetLocalPosition({0, 0.14f, 0});
    return RunThrow(scene, std::vector<CoinEntity*>{coin.GetComponent<CoinEntity>()}, [](CoinEntity& c) { return c.GetFaceIndex(); });
}

std::string RestSummary(std::vector<float> seconds) {
    std::sort(seconds.begin(), seconds.end());
    char text[96];
    std::snprintf(text, sizeof text, "median %.2f s, max %.2f s", static_cast<double>(seconds[seconds.size() / 2]),
                  static_cast<double>(seconds.back()));
    return text;
}

}  // namespace

TEST(ChanceTableThrows, TwoDiceShowEachFaceASixthOfTheTimeAndOddAndEvenHalfEach) {
    constexpr int Throws = 600;
    std::array<int, 7> counts{};
    int odd = 0, unrested = 0;
    std::vector<float> rest;
    for (int i = 0; i < Throws; ++i) {
        const Throw t = ThrowDice(9000 + static_cast<uint64_t>(i));
        EXPECT_TRUE(t.stayedOnBoard) << "seed " << 9000 + i;
        unrested += t.rested ? 0 : 1;
        for (int f : t.faces) ++counts[static_cast<size_t>(f)];
        odd += (t.faces[0] + t.faces[1]) % 2;
        rest.push_back(t.restSeconds);
    }
    std::string shares;
    for (int f = 0; f <= 6; ++f) shares += std::to_string(f) + ":" + std::to_string(counts[static_cast<size_t>(f)]) + " ";
    const std::string summary = RestSummary(rest);
    std::printf("[dice] faces %s odd %d/%d; not at rest by %.0f s: %d; rest %s\n", shares.c_str(), odd, Throws,
                static_cast<double>(RestLimitSeconds), unrested, summary.c_str());
    RecordProperty("dice_rest", summary);
    // 1,200 faces: a fair die puts 200 on each face, with a standard deviation of 12.9; 4.5 of
    // them (58) is missed by a fair die about once in 20,000 runs of this test.
    for (int f = 1; f <= 6; ++f) {
        EXPECT_GE(counts[static_cast<size_t>(f)], 200 - 58) << shares;
        EXPECT_LE(counts[static_cast<size_t>(f)], 200 + 58) << shares;
    }
    EXPECT_LE(counts[0], 2 * Throws / 50) << "too many dice rest tilted: " << shares;
    EXPECT_GE(odd, Throws * 45 / 100);
    EXPECT_LE(odd, Throws * 55 / 100);
    EXPECT_LE(unrested, Throws / 100) << summary;
}

TEST(ChanceTableThrows, ACoinFallsOnEachFaceAboutHalfTheTime) {
    constexpr int Throws = 1000;
    int ones = 0, unrested = 0;
    std::vector<float> rest;
    for (int i = 0; i < Throws; ++i) {
        const Throw t = ThrowCoin(7000 + static_cast<uint64_t>(i));
        EXPECT_TRUE(t.stayedOnBoard) << "seed " << 7000 + i;
        unrested += t.rested ? 0 : 1;
        ones += t.faces[0];
        rest.push_back(t.restSeconds);
    }
    const std::string summary = RestSummary(rest);
    std::printf("[coin] face 1: %d/%d; not at rest by %.0f s: %d; rest %s\n", ones, Throws,
                static_cast<double>(RestLimitSeconds), unrested, summary.c_str());
    RecordProperty("coin_rest", summary);
    EXPECT_GE(ones, Throws * 45 / 100);
    EXPECT_LE(ones, Throws * 55 / 100);
    EXPECT_LE(unrested, Throws / 100) << summary;
}

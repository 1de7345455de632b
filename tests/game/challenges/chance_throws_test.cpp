// The dice and coin flip challenges played many times over in their real compositions,
// with the real throw, in simulated time: every throw settles (or reaches the time limit),
// nothing leaves its board, and faces and outcomes come out fair.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chance_table_scene.h"
#include "game/challenges/coin_entity.h"
#include "game/challenges/coin_flip_challenge_entity.h"
#include "game/challenges/dice_challenge_entity.h"
#include "game/challenges/dice_entity.h"

using namespace Velmora;
using namespace Velmora::Game;
using Velmora::Game::ChanceTableTests::ChanceTableScene;

namespace {

// Throws are played in simulated time, one fresh seeded scene each, and reduced to a Play that the
// statistics below add up. PlayOnce starts the challenge, steps physics until its record says
// finished, watches the bodies on the way and reads the faces at the end. ThrowDice and FlipCoin
// tell it which composition to place, which bodies to follow and how to read one. The tests
// compare the challenge's recorded winner with the faces read from the same bodies, then check how
// often each result came up over hundreds of consecutive seeds.
struct Play {
    std::vector<int> faces;
    int winner = -1;
    float restSeconds = 0;   // from the throw to the result
    // Starts true and can only be cleared, so a single step outside the board marks the whole
    // play.
    bool stayedOnBoard = true;
};

// Steps until the challenge settles; watches its bodies stay inside the board's walls.
template <typename Challenge, typename Bodies, typename Read>
Play PlayOnce(uint64_t seed, const char* path, Bodies bodies, Read read) {
    ChanceTableScene scene(seed);
    Challenge& challenge = scene.Challenge<Challenge>(path);
    Platform::Transform& board = *challenge.DiceBoardTransform();
    challenge.StartChallenge(scene.host);
    scene.app.Step();  // the throw
    Play play;
    int steps = 0;
    // The cap of 1000 steps, 20 s at 0.02 s each, ends the loop when a challenge never finishes.
    // Such a play then counts as read at the time limit in the tests.
    while (!challenge.Record().finished && steps < 1000) {
        scene.app.Step();
        ++steps;
        for (auto* body : bodies(challenge)) {
            const Platform::Vector3 p = board.InverseTransformPoint(body->GetTransform().Position());
            // The position is in the board's own space, so the bounds hold wherever the board
            // stands or turns: 3 units to each side, and 0.1 below its origin as slack for
            // contact. There is no upper bound, as a throw goes up.
            if (std::abs(p.x) > 3.0f || std::abs(p.z) > 3.0f || p.y < -0.1f) play.stayedOnBoard = false;
        }
    }
    // Counts the steps after the throw step and takes each as 0.02 s: 150 steps give 3.0 s.
    play.restSeconds = static_cast<float>(steps) * 0.02f;
    play.winner = challenge.Record().winnerIndex;
    // Read after the loop, from the pose in which the challenge settled, so the faces can be held
    // against the recorded winner.
    for (auto* body : bodies(challenge)) play.faces.push_back(read(*body));
    return play;
}

Play ThrowDice(uint64_t seed) {
    return PlayOnce<DiceChallengeEntity>(
        seed, "Challenges/DiceChallenge",
        [](DiceChallengeEntity& c) {
            std::vector<DiceEntity*> dice;
            for (const auto& die : c.DiceEntities()) dice.push_back(die.Get());
            return dice;
        },
        [](DiceEntity& die) { return die.GetDiceNumber(); });
}

Play FlipCoin(uint64_t seed) {
    // The single coin is wrapped in a vector so that it goes through the same loop as the dice;
    // faces then holds one entry.
    return PlayOnce<CoinFlipChallengeEntity>(
        seed, "Challenges/CoinFlipChallenge", [](CoinFlipChallengeEntity& c) { return std::vector<CoinEntity*>{c.Coin()}; },
        [](CoinEntity& coin) { return coin.GetFaceIndex(); });
}

std::string RestSummary(std::vector<float> seconds) {
    std::sort(seconds.begin(), seconds.end());
    char text[96];
    // Needs at least one value. With an even count the median is the upper of the middle two: of
    // 600 values, index 300 of the sorted list.
    std::snprintf(text, sizeof text, "median %.2f s, max %.2f s", static_cast<double>(seconds[seconds.size() / 2]),
                  static_cast<double>(seconds.back()));
    return text;
}

}  // namespace

TEST(ChanceTableThrows, TwoDiceShowEachFaceASixthOfTheTimeAndOddAndEvenHalfEach) {
    constexpr int Throws = 600;
    // Seven slots: 1 to 6 for the faces and 0 for a die that came to rest too tilted to read.
    std::array<int, 7> counts{};
    int lensZero = 0, atLimit = 0;
    std::vector<float> rest;
    for (int i = 0; i < Throws; ++i) {
        const Play p = ThrowDice(9000 + static_cast<uint64_t>(i));
        ASSERT_EQ(p.faces.size(), 2u);
        EXPECT_TRUE(p.stayedOnBoard) << "seed " << 9000 + i;
        EXPECT_EQ(p.winner, DiceChallengeEntity::WinnerOf(p.faces[0], p.faces[1])) << "seed " << 9000 + i;
        for (int f : p.faces) ++counts[static_cast<size_t>(f)];
        lensZero += p.winner == 0 ? 1 : 0;
        // The margin of 0.05 s is two and a half steps, so a play that ends a step or two short of
        // the limit still counts as having reached it.
        atLimit += p.restSeconds >= DiceChallengeEntity::DefaultRestTimeLimit - 0.05f ? 1 : 0;
        rest.push_back(p.restSeconds);
    }
    std::string shares;
    for (int f = 0; f <= 6; ++f) shares += std::to_string(f) + ":" + std::to_string(counts[static_cast<size_t>(f)]) + " ";
    const std::string summary = RestSummary(rest);
    std::printf("[dice] faces %s odd (lens 0) %d/%d; read at the time limit %d; rest %s\n", shares.c_str(), lensZero,
                Throws, atLimit, summary.c_str());
    RecordProperty("dice_rest", summary);
    // 1,200 faces: a fair die puts 200 on each face, give or take 12.9 (one standard
    // deviation); 58 either way (4.5 deviations) is missed by a fair die about once in
    // 20,000 runs of this test.
    for (int f = 1; f <= 6; ++f) {
        EXPECT_GE(counts[static_cast<size_t>(f)], 200 - 58) << shares;
        EXPECT_LE(counts[static_cast<size_t>(f)], 200 + 58) << shares;
    }
    // At most 24 of the 1,200 dice, 2 %, may read 0.
    EXPECT_LE(counts[0], 2 * Throws / 50) << "too many dice rest tilted: " << shares;
    // 270 to 330 of the 600 throws may go to lens 0.
    EXPECT_GE(lensZero, Throws * 45 / 100);
    EXPECT_LE(lensZero, Throws * 55 / 100);
    EXPECT_LE(atLimit, Throws / 100) << summary;
}

TEST(ChanceTableThrows, ACoinFallsOnEachFaceAboutHalfTheTime) {
    constexpr int Throws = 1000;
    int ones = 0, atLimit = 0;
    std::vector<float> rest;
    for (int i = 0; i < Throws; ++i) {
        const Play p = FlipCoin(7000 + static_cast<uint64_t>(i));
        EXPECT_TRUE(p.stayedOnBoard) << "seed " << 7000 + i;
        // The coin's face number is itself the index of the winning lens.
        EXPECT_EQ(p.winner, p.faces[0]) << "seed " << 7000 + i;
        ones += p.winner == 1 ? 1 : 0;
        atLimit += p.restSeconds >= CoinFlipChallengeEntity::DefaultRestTimeLimit - 0.05f ? 1 : 0;
        rest.push_back(p.restSeconds);
    }
    const std::string summary = RestSummary(rest);
    std::printf("[coin] face 1 (lens 1) %d/%d; read at the time limit %d; rest %s\n", ones, Throws, atLimit,
                summary.c_str());
    RecordProperty("coin_rest", summary);
    // 45-55 % on each face: a fair coin strays further about once in 6,000 runs of 1,000.
    EXPECT_GE(ones, Throws * 45 / 100);
    EXPECT_LE(ones, Throws * 55 / 100);
    EXPECT_LE(atLimit, Throws / 100) << summary;
}

TEST(ChanceTableThrows, TheSameSeedThrowsTheSameWay) {
    for (uint64_t seed : {3u, 4u}) {
        const Play a = ThrowDice(seed), b = ThrowDice(seed);
        EXPECT_EQ(a.faces, b.faces) << "seed " << seed;
        // Exact equality is right here: both values are a step count times the same constant, so
        // they match when the throws took equally many steps.
        EXPECT_EQ(a.restSeconds, b.restSeconds) << "seed " << seed;
        const Play c = FlipCoin(seed), d = FlipCoin(seed);
        EXPECT_EQ(c.faces, d.faces) << "seed " << seed;
        EXPECT_EQ(c.restSeconds, d.restSeconds) << "seed " << seed;
    }
}

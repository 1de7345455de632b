// Dice and a coin thrown the way the casino-table challenges throw them, on a walled
// board, in simulated time. The outcome must come from the throw alone: fair faces,
// the same faces for the same seed, and everything at rest within a few seconds.
#include "platform/app/application.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace Velmora::Platform;

namespace {

// Throws dice and coins in a fresh Application and PhysicsWorld per throw, steps until the bodies
// sleep, and reads the face from the final orientation. The seed given to the Application feeds
// the one random source used for start pose, speed and spin, so a throw can be repeated exactly.
// The tests run long series of consecutive seeds, then judge fairness, settling time and whether
// the coin stayed above the floor.
constexpr float FixedDt = 0.02f;
constexpr int CheckEverySteps = 5;       // the challenges look every 0.1 s
constexpr float GiveUpSeconds = 30.0f;   // far beyond any believable rest

// The board: a floor whose top is at height 0, walled in so nothing leaves it.
void BuildBoard(Scene& scene, float halfWidth, float wallHeight) {
    auto box = [&](const char* name, Vector3 pos, Vector3 size) {
        GameObject& go = GameObject::Create(scene, name);
        go.GetTransform().SetPosition(pos);
        go.AddComponent<BoxCollider>(size);
    };
    const float w = 2 * halfWidth;
    box("Floor", {0, -0.5f, 0}, {w + 2, 1, w + 2});
    box("WallLeft", {-halfWidth - 0.5f, wallHeight / 2, 0}, {1, wallHeight, w + 2});
    box("WallRight", {halfWidth + 0.5f, wallHeight / 2, 0}, {1, wallHeight, w + 2});
    box("WallBack", {0, wallHeight / 2, -halfWidth - 0.5f}, {w + 2, wallHeight, 1});
    box("WallFront", {0, wallHeight / 2, halfWidth + 0.5f}, {w + 2, wallHeight, 1});
}

// The integer range leaves out its upper bound, so this draws 0 or 1 with equal chance.
float Sign(Random& r) { return r.Range(0, 2) == 0 ? -1.0f : 1.0f; }

// The die's reading: the face whose axis is within 30 degrees of up, or 0 when tilted.
int DieFace(const Transform& t) {
    const Vector3 up = Math::Up;
    auto near = [&](const Vector3& axis) { return glm::length(glm::cross(up, axis)) < 0.5f; };
    if (near(t.Right())) return glm::dot(up, t.Right()) > 0 ? 4 : 2;
    if (near(t.Up())) return glm::dot(up, t.Up()) > 0 ? 1 : 6;
    if (near(t.Forward())) return glm::dot(up, t.Forward()) > 0 ? 5 : 3;
    return 0;
}

// The coin's reading: 0 when its up side faces up (or it rests tilted by 30 degrees or more), 1 when down.
int CoinFace(const Transform& t) {
    const Vector3 u = t.Up();
    if (glm::length(glm::cross(Math::Up, u)) >= 0.5f) return 0;
    return glm::dot(Math::Up, u) > 0 ? 0 : 1;
}

struct DiceThrow {
    std::array<int, 2> faces{};
    float restSeconds = 0;
    std::array<Vector3, 2> positions{};
};

// Every random choice comes from the application's generator, so adding, dropping or reordering a
// draw changes the outcome of every seed.
DiceThrow ThrowDice(uint64_t seed) {
    // Each of the six rotations brings a different face up, so the start pose favours none.
    static const Vector3 Rotations[6] = {{0, 0, 0}, {90, 0, 0}, {180, 0, 0}, {270, 0, 0}, {0, 0, 90}, {0, 0, 270}};
    Application app(seed);
    PhysicsWorld world(app);
    Scene& scene = app.Scenes().ActiveScene();
    BuildBoard(scene, 3.0f, 10.0f);
    Random& random = app.GetRandom();
    Rigidbody* dice[2];
    for (int i = 0; i < 2; ++i) {
        GameObject& go = GameObject::Create(scene, "Die" + std::to_string(i));
        go.GetTransform().SetPosition({i == 0 ? -1.0f : 1.0f, 0.5f, 0});
        go.GetTransform().SetEulerAngles(Rotations[random.Range(0, 6)]);
        go.AddComponent<BoxCollider>(Vector3{1, 1, 1});
        dice[i] = &go.AddComponent<Rigidbody>();
    }
    // This step passes with the dice lying on the floor and is not counted in the rest time.
    app.Step();
    for (Rigidbody* die : dice) {
        // At 8 units per second a die rises about 3.3 units, well below the walls' height of 10.
        die->SetVelocity(Math::Up * 8.0f);
        die->SetAngularVelocity(random.OnUnitSphere() * random.Range(30.0f, 35.0f) * Sign(random));
    }
    DiceThrow result;
    int steps = 0;
    for (; steps < GiveUpSeconds / FixedDt; ++steps) {
        app.Step();
        // Looks after the 5th, 10th, 15th step and so on; both dice must be asleep at the same
        // look.
        if (steps % CheckEverySteps == CheckEverySteps - 1 && dice[0]->IsSleeping() && dice[1]->IsSleeping()) break;
    }
    // On a break the counter has not yet moved past the last step, hence the plus one: stopping at
    // 4 means 5 steps, 0.1 s. When the loop runs out this gives just over 30 s, which fails the
    // caller's limit. FixedDt is not passed to the application, so it must match the length of its
    // step.
    result.restSeconds = static_cast<float>(steps + 1) * FixedDt;
    for (int i = 0; i < 2; ++i) {
        result.faces[static_cast<size_t>(i)] = DieFace(dice[i]->GetTransform());
        result.positions[static_cast<size_t>(i)] = dice[i]->GetTransform().Position();
    }
    return result;
}

struct CoinThrow {
    int face = 0;
    float restSeconds = 0;
    float lowestY = 0;  // of the coin's centre over the whole throw
    bool rested = false;
};

// Sets the collider's height, the start height and the bound for having gone through the board, so
// these change together.
constexpr float CoinThickness = 0.08f;

// Follows the pattern of ThrowDice, but also records the lowest height at each step and whether
// the coin really slept, since the face alone would not reveal a failed throw.
CoinThrow ThrowCoin(uint64_t seed) {
    Application app(seed);
    PhysicsWorld world(app);
    Scene& scene = app.Scenes().ActiveScene();
    BuildBoard(scene, 6.0f, 2.0f);
    GameObject& go = GameObject::Create(scene, "Coin");
    // Held just above the board: spun while touching it, the coin would be kicked sideways.
    go.GetTransform().SetPosition({0, CoinThickness / 2 + 0.1f, 0});
    go.AddComponent<BoxCollider>(Vector3{1, CoinThickness, 1});
    Rigidbody& coin = go.AddComponent<Rigidbody>();
    coin.SetUseGravity(false);  // the template keeps it resting until the throw
    app.Step();
    Random& random = app.GetRandom();
    // Must be back on before the flight, or the coin would never come down.
    coin.SetUseGravity(true);
    coin.SetVelocity(Math::Up * random.Range(12.0f, 14.0f));
    const float spin = random.Range(7200.0f, 9600.0f) * Sign(random);
    const float wobble = random.Range(5.0f, 30.0f) * Sign(random);
    // Forward is horizontal, so the coin flips end over end. The wobble is at most 30 against a
    // spin of at least 7200, which tilts the axis by less than a quarter of a degree.
    coin.SetAngularVelocity(Math::Forward * spin + -Math::Right * wobble);
    CoinThrow result;
    result.lowestY = go.GetTransform().Position().y;
    int steps = 0;
    for (; steps < GiveUpSeconds / FixedDt; ++steps) {
        app.Step();
        result.lowestY = std::min(result.lowestY, go.GetTransform().Position().y);
        if (steps % CheckEverySteps == CheckEverySteps - 1 && coin.IsSleeping()) {
            result.rested = true;
            break;
        }
    }
    result.restSeconds = static_cast<float>(steps + 1) * FixedDt;
    result.face = CoinFace(go.GetTransform());
    return result;
}

// Takes a copy so that sorting leaves the caller's order alone. The list must not be empty. With
// an even count the upper middle value is used: index 150 of 300.
std::string RestSummary(std::vector<float> seconds) {
    std::sort(seconds.begin(), seconds.end());
    char text[96];
    std::snprintf(text, sizeof text, "median %.2f s, max %.2f s", static_cast<double>(seconds[seconds.size() / 2]),
                  static_cast<double>(seconds.back()));
    return text;
}

}  // namespace

TEST(ChanceThrows, DiceComeToRestAndShowEveryFaceFairly) {
    constexpr int Throws = 300;
    // Index 0 collects tilted dice, 1 to 6 the faces.
    std::array<int, 7> counts{};
    std::vector<float> rest;
    for (int i = 0; i < Throws; ++i) {
        const DiceThrow t = ThrowDice(1000 + static_cast<uint64_t>(i));
        ASSERT_LT(t.restSeconds, 10.0f) << "seed " << 1000 + i << " took too long to settle";
        for (int f : t.faces) ++counts[static_cast<size_t>(f)];
        rest.push_back(t.restSeconds);
    }
    // Tilted dice are left out of the fairness sum. With 600 readings 100 are expected per face;
    // counts of 110 and 90 with the rest at 100 give a chi-square of 1 + 1 = 2.
    const int faces = 2 * Throws - counts[0];
    const double expected = faces / 6.0;
    double chi2 = 0;
    for (int f = 1; f <= 6; ++f) chi2 += (counts[f] - expected) * (counts[f] - expected) / expected;
    std::string shares;
    for (int f = 0; f <= 6; ++f) shares += std::to_string(f) + ":" + std::to_string(counts[f]) + " ";
    const std::string summary = RestSummary(rest);
    std::printf("[dice] faces %s chi2 %.2f; rest %s\n", shares.c_str(), chi2, summary.c_str());
    RecordProperty("dice_rest", summary);
    RecordProperty("dice_faces", shares);
    // 5 degrees of freedom: 20.5 is exceeded by a fair die once in a thousand runs.
    EXPECT_LT(chi2, 20.5) << shares;
    // Allows 12 of 600, or 2 percent.
    EXPECT_LE(counts[0], 2 * Throws / 50) << "too many dice rest tilted: " << shares;
}

TEST(ChanceThrows, ASeededDiceThrowGivesTheSameFacesEveryRun) {
    for (uint64_t seed : {7u, 8u, 9u}) {
        const DiceThrow a = ThrowDice(seed), b = ThrowDice(seed);
        EXPECT_EQ(a.faces, b.faces) << "seed " << seed;
        // Exact comparison of floats is intended: a repeated throw must match to the last bit, not
        // just closely.
        EXPECT_EQ(a.restSeconds, b.restSeconds) << "seed " << seed;
        EXPECT_EQ(a.positions, b.positions) << "seed " << seed;
    }
    // Different seeds do make different throws.
    std::vector<std::array<Vector3, 2>> seen;
    for (uint64_t seed = 20; seed < 25; ++seed) seen.push_back(ThrowDice(seed).positions);
    // After sorting by the first die's x, front and back can only be equal if that x is the same
    // in all five throws.
    std::sort(seen.begin(), seen.end(), [](const auto& x, const auto& y) { return x[0].x < y[0].x; });
    EXPECT_NE(seen.front(), seen.back());
}

TEST(ChanceThrows, ACoinAtFullSpinStaysOnTheBoardRestsAndFallsFairly) {
    constexpr int Throws = 1000;
    int ones = 0;
    std::vector<float> rest;
    for (int i = 0; i < Throws; ++i) {
        const CoinThrow t = ThrowCoin(5000 + static_cast<uint64_t>(i));
        ASSERT_TRUE(t.rested) << "seed " << 5000 + i << " still moving after " << GiveUpSeconds << " s";
        // A coin lying flat has its centre at 0.04, so a centre below -0.08 is under the floor's
        // surface.
        ASSERT_GT(t.lowestY, -CoinThickness) << "seed " << 5000 + i << " went through the board";
        ones += t.face;
        rest.push_back(t.restSeconds);
    }
    const double share = static_cast<double>(ones) / Throws;
    const std::string summary = RestSummary(rest);
    std::printf("[coin] face 1 share %.3f (face 0 %.3f); rest %s\n", share, 1 - share, summary.c_str());
    RecordProperty("coin_rest", summary);
    RecordProperty("coin_face1_share", std::to_string(share));
    // For a fair coin the standard deviation over 1000 throws is about 0.016, so the band reaches
    // roughly three deviations to each side.
    EXPECT_GE(share, 0.45);
    EXPECT_LE(share, 0.55);
}

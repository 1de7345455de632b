// The coin: the side read from its pose, and its throw.
#include <set>

#include <gtest/gtest.h>

#include "chance_table_scene.h"
#include "game/challenges/coin_entity.h"
#include "platform/physics/rigidbody.h"

using namespace Velmora;
using namespace Velmora::Game;
using Velmora::Game::ChanceTableTests::ChanceTableScene;
using Platform::Vector3;

TEST(CoinReading, FlatSidesReadZeroAndOneAndATiltOfThirtyDegreesReadsZero) {
    ChanceTableScene scene;
    CoinEntity& coin = *scene.Place("Challenges/CoinFlip/Coin").GetComponent<CoinEntity>();
    const struct {
        Vector3 euler;
        int face;
    } cases[] = {
        {{0, 0, 0}, 0},      {{0, 90, 0}, 0},     {{180, 0, 0}, 1},    {{0, 0, 180}, 1},
        {{29, 0, 0}, 0},     {{0, 0, 151}, 1},    // within 30 degrees of flat: read as it faces
        {{31, 0, 0}, 0},     {{0, 0, 145}, 0},    // tilted by more: face 0 whatever side is up
        {{90, 0, 0}, 0},     {{0, 0, -120}, 0},   // on its rim, leaning
    };
    for (const auto& c : cases) {
        coin.Transform().SetEulerAngles(c.euler);
        EXPECT_EQ(coin.GetFaceIndex(), c.face) << "euler " << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
    }
}

TEST(CoinThrow, SwitchesGravityOnAndGoesUpFlippingAboutForwardWithAWobbleAboutLeft) {
    ChanceTableScene scene(11);
    std::set<int> flipSigns, wobbleSigns;
    CoinEntity* last = nullptr;
    for (int i = 0; i < 40; ++i) {
        CoinEntity& coin = *scene.Place("Challenges/CoinFlip/Coin").GetComponent<CoinEntity>();
        Platform::Rigidbody& body = *coin.Body();
        ASSERT_FALSE(body.UseGravity()) << "the template keeps the coin still until the throw";
        coin.Throw();
        last = &coin;
        EXPECT_TRUE(body.UseGravity());
        EXPECT_EQ(body.Velocity().x, 0.0f);
        EXPECT_GE(body.Velocity().y, 12.0f);
        EXPECT_LE(body.Velocity().y, 14.0f);
        // The flip about forward dwarfs the wobble about left.
        const Vector3 w = body.AngularVelocity();
        EXPECT_GE(std::abs(w.z), 7200.0f);
        EXPECT_LE(std::abs(w.z), 9600.0f);
        EXPECT_GE(std::abs(w.x), 5.0f);
        EXPECT_LE(std::abs(w.x), 30.0f);
        EXPECT_EQ(w.y, 0.0f);
        flipSigns.insert(w.z > 0 ? 1 : -1);
        wobbleSigns.insert(w.x > 0 ? 1 : -1);
    }
    EXPECT_EQ(flipSigns.size(), 2u);
    EXPECT_EQ(wobbleSigns.size(), 2u);
    // In flight the body's own limit holds the spin.
    scene.app.Step();
    EXPECT_LE(glm::length(last->Body()->AngularVelocity()), last->Body()->MaxAngularVelocity() + 1e-3f);
}

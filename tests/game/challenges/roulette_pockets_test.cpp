// The roulette's pocket arithmetic and the wheel template's layout of its pockets.
#include <gtest/gtest.h>

#include "chance_table_scene.h"
#include "game/challenges/roulette_pockets.h"
#include "platform/scene/mesh_renderer.h"

using namespace Velmora;
using namespace Velmora::Game;
using Velmora::Game::ChanceTableTests::ChanceTableScene;

// The expected values grow by 22.5 degrees a pocket from 1454, which is four full turns plus 14,
// and the half degree is dropped: pocket 1 gives 1476.5 and is read as 1476, while pocket 10 gives
// 1454 + 225 = 1679 exactly. Rounding up would break the odd pockets.
TEST(RoulettePocketArithmetic, TheBallTurnsTo1454PlusTheWholeDegreesOfItsPocket) {
    const struct {
        int pocket, degrees;
    } cases[] = {{0, 1454}, {1, 1476}, {8, 1634}, {9, 1656}, {10, 1679}, {11, 1701},
                 {12, 1724}, {13, 1746}, {14, 1769}, {15, 1791}};
    for (const auto& c : cases) EXPECT_EQ(RoulettePockets::BallDegrees(c.pocket), c.degrees) << "pocket " << c.pocket;
}

// Colour is the pocket's parity, so 8 to 15 splits into four even pockets for colour 0 and four
// odd ones for colour 1.
TEST(RoulettePocketArithmetic, EachColourChoosesOneOfItsFourPocketsFromEightToFifteen) {
    for (int colour = 0; colour < 2; ++colour)
        for (int pick = 0; pick < 4; ++pick) {
            const int pocket = RoulettePockets::PocketOf(colour, pick);
            EXPECT_GE(pocket, 8);
            EXPECT_LE(pocket, 15);
            EXPECT_EQ(RoulettePockets::ColourOf(pocket), colour) << "pocket " << pocket;
        }
    // The column is the wheel index, so the order within a row matters. The second row is the
    // first plus one, which keeps each row to a single parity.
    const int marketing[2][4] = {{12, 10, 14, 8}, {13, 11, 15, 9}};
    for (int colour = 0; colour < 2; ++colour)
        for (int wheel = 0; wheel < 4; ++wheel)
            EXPECT_EQ(RoulettePockets::MarketingPocketOf(colour, wheel), marketing[colour][wheel]);
}

TEST(RoulettePocketArithmetic, TheBallsStopAngleLiesInsideItsOwnPocket) {
    for (int pocket = 0; pocket < RoulettePockets::PocketCount; ++pocket) {
        const float stopYaw = -static_cast<float>(RoulettePockets::BallDegrees(pocket));
        EXPECT_EQ(RoulettePockets::PocketAtYaw(stopYaw), pocket);
        // The stop yaw lies several turns below zero, so the difference must be wrapped: for
        // pocket 0, -1454 points the same way as -14. The half degree allowed is what BallDegrees
        // drops for odd pockets, and 1e-4 covers float error.
        const float off = std::abs(Platform::Math::DeltaAngle(stopYaw, RoulettePockets::PocketYawDegrees(pocket)));
        EXPECT_LE(off, 0.5f + 1e-4f) << "pocket " << pocket << " is " << off << " degrees off its centre";
    }
    // A point on the wheel at a pocket's yaw reads back as that pocket.
    for (int pocket = 0; pocket < RoulettePockets::PocketCount; ++pocket) {
        const Platform::Vector3 at = Platform::Math::Euler(0, RoulettePockets::PocketYawDegrees(pocket), 0) *
                                     Platform::Vector3{3.9f, 0, 0};
        EXPECT_EQ(RoulettePockets::PocketAtYaw(RoulettePockets::YawOf(at)), pocket);
    }
}

namespace {

// The pocket object whose box the point lies over, or nullptr.
Platform::Transform* PocketUnder(Platform::Transform& pockets, const Platform::Vector3& world) {
    for (int i = 0; i < pockets.ChildCount(); ++i) {
        Platform::Transform& pocket = pockets.GetChild(i);
        // In the pocket's own space a unit box reaches 0.5 each way, whatever its scale or turn.
        // Height is left out, so a ball resting above the pocket still counts as over it.
        const Platform::Vector3 local = pocket.InverseTransformPoint(world);
        if (std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f) return &pocket;
    }
    return nullptr;
}

}  // namespace

TEST(RouletteWheelLayout, TheBallAtRestForPocketNLiesOverPocketNOfColourNModTwo) {
    ChanceTableScene scene;
    Platform::Transform& wheel = scene.Place("Challenges/Roulette/RouletteWheel").GetTransform();
    Platform::Transform& pivot = ChanceTableScene::Child(wheel, "BallPivot");
    Platform::Transform& ball = ChanceTableScene::Child(pivot, "Ball");
    Platform::Transform& pockets = ChanceTableScene::Child(wheel, "Inside/Pockets");
    ASSERT_EQ(pockets.ChildCount(), RoulettePockets::PocketCount);
    const Platform::Color colours[2] = {
        ChanceTableScene::Child(pockets, "Pocket_0").GetGameObject().GetComponent<Platform::MeshRenderer>()->GetColor(),
        ChanceTableScene::Child(pockets, "Pocket_1").GetGameObject().GetComponent<Platform::MeshRenderer>()->GetColor()};
    // With equal colours the parity check in the loop would prove nothing.
    ASSERT_NE(colours[0], colours[1]);
    for (int n = 0; n < RoulettePockets::PocketCount; ++n) {
        // Only the pivot turns from pocket to pocket; the ball keeps one local position, so its
        // place over the ring comes from BallDegrees alone.
        pivot.SetLocalEulerAngles({0, -static_cast<float>(RoulettePockets::BallDegrees(n)), 0});
        ball.SetLocalPosition(RoulettePockets::BallRestPosition);
        Platform::Transform* under = PocketUnder(pockets, ball.Position());
        ASSERT_NE(under, nullptr) << "pocket " << n << ": the ball rests over no pocket";
        EXPECT_EQ(under->GetGameObject().Name(), "Pocket_" + std::to_string(n));
        EXPECT_EQ(under->GetGameObject().GetComponent<Platform::MeshRenderer>()->GetColor(), colours[n % 2]);
        // Down in the pocket ring: the ball's bottom touches the pocket's top.
        EXPECT_NEAR(ball.Position().y - 0.2f, under->Position().y + 0.05f, 0.02f) << "pocket " << n;
    }
}

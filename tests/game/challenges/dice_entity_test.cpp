// A die: the face read from its pose, its random start face, and its throw.
#include <array>
#include <set>

#include <gtest/gtest.h>

#include "chance_table_scene.h"
#include "game/challenges/dice_entity.h"
#include "platform/physics/rigidbody.h"

using namespace Velmora;
using namespace Velmora::Game;
using Velmora::Game::ChanceTableTests::ChanceTableScene;
using Platform::Vector3;

// Each row sets a full world pose and reads the face back, so the table fixes both the face order
// of Rotations and the tolerance. A tilt of 25 degrees still reads as its face, while 45 degrees
// sits halfway between two faces and reads 0. The corner row tips the die about 48 degrees off its
// nearest face, again past the 30 degree limit.
TEST(DiceReading, EachStartRotationShowsItsOwnFaceAndATiltedDieReadsZero) {
    ChanceTableScene scene;
    DiceEntity& die = *scene.Place("Challenges/Dice/Die").GetComponent<DiceEntity>();
    const struct {
        Vector3 euler;
        int face;
    } cases[] = {
        {DiceEntity::Rotations[0], 1}, {DiceEntity::Rotations[1], 3}, {DiceEntity::Rotations[2], 6},
        {DiceEntity::Rotations[3], 5}, {DiceEntity::Rotations[4], 4}, {DiceEntity::Rotations[5], 2},
        {{45, 0, 0}, 0},     // on an edge
        {{0, 0, 45}, 0},     // on the other edge
        {{35, 0, 35}, 0},    // on a corner
        {{25, 0, 0}, 1},     // leaning on a wall, still within 30 degrees of face 1
        {{0, 0, 115}, 4},    // 25 degrees past face 4
        {{180, 70, 0}, 6},   // the die's yaw never matters
        {{0, 0, -90}, 2},    // the same pose as 270 degrees
    };
    for (const auto& c : cases) {
        die.GetTransform().SetEulerAngles(c.euler);
        EXPECT_EQ(die.GetDiceNumber(), c.face) << "euler " << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
    }
}

TEST(DiceReading, TheSixStartRotationsPutSixDifferentFacesUp) {
    std::set<int> faces;
    // Calls the static DiceNumberOf on a bare rotation, so no scene is needed. A duplicate face
    // would shrink the set, and an unreadable pose would add a 0 to it.
    for (const Vector3& euler : DiceEntity::Rotations) faces.insert(DiceEntity::DiceNumberOf(Platform::Math::Euler(euler)));
    EXPECT_EQ(faces, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(DiceStart, ANewDieRestsOnOneOfTheSixStartRotationsDrawnAtRandom) {
    ChanceTableScene scene(77);
    // Seven slots let the face number serve as the index; slot 0 collects poses that read as no
    // face.
    std::array<int, 7> seen{};
    for (int i = 0; i < 120; ++i) {
        DiceEntity& die = *scene.Place("Challenges/Dice/Die").GetComponent<DiceEntity>();
        bool onAStartRotation = false;
        // Rotations are compared by the angle between them, because one pose can have several sets
        // of Euler angles.
        for (const Vector3& euler : DiceEntity::Rotations)
            onAStartRotation = onAStartRotation || Platform::Math::Angle(die.GetTransform().LocalRotation(),
                                                                         Platform::Math::Euler(euler)) < 0.01f;
        EXPECT_TRUE(onAStartRotation) << "die " << i;
        ++seen[static_cast<size_t>(die.GetDiceNumber())];
    }
    EXPECT_EQ(seen[0], 0);
    // An even draw gives about 20 of the 120 dice to each face, so a floor of 8 leaves room for
    // chance while still catching a face that hardly ever comes up.
    for (int face = 1; face <= 6; ++face) EXPECT_GE(seen[static_cast<size_t>(face)], 8) << "face " << face;
}

TEST(DiceThrow, GoesStraightUpAtEightWithASpinOfThirtyToThirtyFive) {
    ChanceTableScene scene(5);
    std::set<int> spinSigns;
    for (int i = 0; i < 40; ++i) {
        DiceEntity& die = *scene.Place("Challenges/Dice/Die").GetComponent<DiceEntity>();
        die.Throw();
        Platform::Rigidbody& body = *die.Body();
        EXPECT_EQ(body.Velocity(), (Vector3{0, 8, 0}));
        const float spin = glm::length(body.AngularVelocity());
        EXPECT_GE(spin, 30.0f - 1e-3f);
        EXPECT_LE(spin, 35.0f + 1e-3f);
        // Only the sign of x is kept: over 40 throws both signs must appear, which a fixed spin
        // axis could not give.
        spinSigns.insert(body.AngularVelocity().x > 0 ? 1 : -1);
    }
    EXPECT_EQ(spinSigns.size(), 2u) << "the spin axis should point every way";
}

TEST(DiceThrow, ADieWithoutARigidBodyNamesItselfWhenThrown) {
    ChanceTableScene scene;
    Platform::GameObject& go = Platform::GameObject::Create(scene.app.Scenes().ActiveScene(), "LooseDie");
    // The die is added to a bare object rather than taken from the composition, so there is no
    // body to throw.
    DiceEntity& die = go.AddComponent<DiceEntity>();
    try {
        die.Throw();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        // The message must hold both the object's name and the component's, so that whoever reads
        // it can find the faulty object.
        EXPECT_NE(std::string(e.what()).find("LooseDie"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Rigidbody"), std::string::npos) << e.what();
    }
}

/*
 * Checks the arithmetic and the bookkeeping of transforms: Euler angles to quaternions and back,
 * poses built from a chain of parents, and world-space writes turned into local values. Expected
 * poses are worked out by hand and compared within a small tolerance. World values are kept
 * between reads, so later tests read first, change something and read again to show that nothing
 * stale survives. WorldVersion and the watchers are two ways to learn of such a change, and the
 * last tests hold them to each other.
 */
#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Velmora::Platform;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    SceneSystem scenes;
    // Without a parent the object becomes a root of the active scene. The reference points into
    // the scene system, which owns the object.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return parent ? GameObject::Create(*parent, name).GetTransform()
                      : GameObject::Create(scenes.ActiveScene(), name).GetTransform();
    }
};

}  // namespace

TEST(EulerAngles, RotatesZThenXThenY) {
    // +90 about y takes forward to right.
    ExpectNear(Math::Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});
    // Z first, then X, then Y: compare with the explicit composition.
    const Vector3 e{30, 45, 60};
    // A quaternion product applies its rightmost factor first, so the turn about z stands last.
    const Quaternion explicitOrder =
        Math::AngleAxis(e.y, {0, 1, 0}) * Math::AngleAxis(e.x, {1, 0, 0}) * Math::AngleAxis(e.z, {0, 0, 1});
    const Vector3 v{0.3f, -1.2f, 2.0f};
    ExpectNear(Math::Euler(e) * v, explicitOrder * v);
}

TEST(EulerAngles, RoundTripIntoZeroToThreeSixty) {
    // Angles come back wrapped into 0 to 360: -10 gives 350, 370 gives 10 and -90 gives 270. An x
    // of 80 stays just short of the gimbal at 90.
    const struct { Vector3 in, out; } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}},
        {{0, 370, 0}, {0, 10, 0}},     {{80, 200, 300}, {80, 200, 300}}, {{0, 0, -90}, {0, 0, 270}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // The tolerance is wider here because the values are degrees recovered from a quaternion.
        // A zero that came back as 359.999 would still fail.
        ExpectNear(Math::EulerAngles(Math::Euler(c.in)), c.out, 2e-3f);
    }
    // At the gimbal the angles differ but the rotation is the same.
    const Quaternion g = Math::Euler(90, 30, 40);
    // With x at 90 the y and z turns share one axis, so many pairs of y and z describe this
    // rotation. Only the rotations can be compared.
    EXPECT_LT(Math::Angle(Math::Euler(Math::EulerAngles(g)), g), 0.05f);
}

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition({0, 0, 1});

    // Scale comes first, then rotation, then translation: (0,0,1) doubles to (0,0,2), turns to
    // (2,0,0) and moves by 10 to (12,0,0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    // The same steps backwards: (10,4,0) less the parent's position is (0,4,0), which a turn about
    // y leaves alone, and halving gives (0,2,0).
    child.SetPosition({10, 4, 0});
    ExpectNear(child.LocalPosition(), {0, 2, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform& a = Make("A");
    a.SetLocalPosition({5, 0, 0});
    a.SetLocalEulerAngles({0, 180, 0});
    Transform& b = Make("B");
    b.SetLocalPosition({1, 2, 3});

    // B stays put, so its local values must change: (1,2,3) less (5,0,0) is (-4,2,3), and undoing
    // the half turn about y flips x and z to (4,2,-3).
    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 2, 3});
    ExpectNear(b.LocalPosition(), {4, 2, -3});
    ExpectNear(b.Forward(), {0, 0, 1});

    Transform& c = Make("C");
    c.SetLocalPosition({1, 2, 3});
    // Here the local values stay and the world pose changes: (1,2,3) turns to (-1,2,-3), and
    // adding 5 to x gives (4,2,-3).
    c.SetParent(&a, false);
    ExpectNear(c.LocalPosition(), {1, 2, 3});
    ExpectNear(c.Position(), {4, 2, -3});

    // Without the second argument the world pose is kept. A and C are then the roots, as B still
    // hangs under A.
    c.SetParent(nullptr);
    ExpectNear(c.Position(), {4, 2, -3});
    EXPECT_EQ(scenes.ActiveScene().RootCount(), 2);
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnDescendant) {
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    // Accepting this would close a loop, and a walk up through the parents would never end.
    EXPECT_THROW(a.SetParent(&b), std::logic_error);
    EXPECT_EQ(b.Parent(), &a);
}

// World values are kept between reads; every change above a transform must reach it.
// Each case reads the whole chain first (so every world value is cached), changes one
// transform, and checks the grandchild against the pose worked out by hand.
TEST_F(TransformTest, CachedWorldPoseFollowsEveryChangeAboveIt) {
    struct Case {
        const char* name;
        void (*change)(Transform& root, Transform& middle, Transform& leaf, Transform& other);
        Vector3 position;
        Vector3 forward;
    };
    // The leaf starts at (1,0,1): one along x from the middle, one along z of its own. Turning the
    // root by 90 about y takes x to -z and z to x, hence (1,0,-1). Turning only the middle swings
    // just the leaf's own step, hence (2,0,0).
    const Case cases[] = {
        {"root moves", [](Transform& r, Transform&, Transform&, Transform&) { r.SetLocalPosition({0, 0, 10}); },
         {1, 0, 11}, {0, 0, 1}},
        {"root turns", [](Transform& r, Transform&, Transform&, Transform&) { r.SetLocalEulerAngles({0, 90, 0}); },
         {1, 0, -1}, {1, 0, 0}},
        {"root turns by quaternion",
         [](Transform& r, Transform&, Transform&, Transform&) { r.SetLocalRotation(Math::Euler(0, 90, 0)); },
         {1, 0, -1}, {1, 0, 0}},
        {"root scales", [](Transform& r, Transform&, Transform&, Transform&) { r.SetLocalScale({3, 3, 3}); },
         {3, 0, 3}, {0, 0, 1}},
        {"middle moves in world", [](Transform&, Transform& m, Transform&, Transform&) { m.SetPosition({5, 5, 5}); },
         {5, 5, 6}, {0, 0, 1}},
        {"middle turns in world", [](Transform&, Transform& m, Transform&, Transform&) { m.SetRotation(Math::Euler(0, -90, 0)); },
         {0, 0, 0}, {-1, 0, 0}},
        {"middle rotates", [](Transform&, Transform& m, Transform&, Transform&) { m.Rotate({0, 90, 0}); },
         {2, 0, 0}, {1, 0, 0}},
        {"middle translates", [](Transform&, Transform& m, Transform&, Transform&) { m.Translate({0, 1, 0}, Space::World); },
         {1, 1, 1}, {0, 0, 1}},
        {"root moves, the middle read on its own first",
         [](Transform& r, Transform& m, Transform&, Transform&) {
             // Reading the middle brings it up to date by itself. The leaf must still notice that
             // its own value is old, although its parent no longer looks stale.
             r.SetLocalPosition({0, 0, 10});
             (void)m.Position();
         },
         {1, 0, 11}, {0, 0, 1}},
        {"leaf moves under another parent",
         [](Transform&, Transform&, Transform& l, Transform& o) { l.SetParent(&o, false); }, {0, 0, 21}, {0, 0, 1}},
        {"the new parent moves after the leaf joined it",
         [](Transform&, Transform&, Transform& l, Transform& o) {
             // Reading between the two steps stores a pose under the new parent, so the later move
             // has to reach the leaf through the new link.
             l.SetParent(&o, false);
             (void)l.Position();
             o.SetLocalPosition({0, 0, 30});
         },
         {0, 0, 31}, {0, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneSystem local;
        auto make = [&](const char* name, Transform* parent) -> Transform& {
            return parent ? GameObject::Create(*parent, name).GetTransform()
                          : GameObject::Create(local.ActiveScene(), name).GetTransform();
        };
        Transform& root = make("Root", nullptr);
        Transform& middle = make("Middle", &root);
        middle.SetLocalPosition({1, 0, 0});
        Transform& leaf = make("Leaf", &middle);
        leaf.SetLocalPosition({0, 0, 1});
        Transform& other = make("Other", nullptr);
        other.SetLocalPosition({0, 0, 20});
        ExpectNear(leaf.Position(), {1, 0, 1});
        ExpectNear(leaf.Forward(), {0, 0, 1});
        (void)leaf.WorldToLocalMatrix();

        k.change(root, middle, leaf, other);
        ExpectNear(leaf.Position(), k.position);
        ExpectNear(leaf.Forward(), k.forward);
        ExpectNear(leaf.TransformPoint({0, 0, 0}), k.position);
        // The inverse matrix was also read before the change, so a stale one would show up here.
        ExpectNear(leaf.InverseTransformPoint(k.position), {0, 0, 0});
        ExpectNear(Vector3(leaf.LocalToWorldMatrix()[3]), k.position);
    }
}

// A world write through a parent that moved after its inverse was last used lands
// where it was asked to, for every child.
TEST_F(TransformTest, WorldWritesUseTheParentsCurrentPose) {
    Transform& parent = Make("Parent");
    Transform& a = Make("A", &parent);
    Transform& b = Make("B", &parent);
    for (int step = 0; step < 3; ++step) {
        parent.SetLocalPosition({0, 0, 2.0f * step});
        parent.SetLocalEulerAngles({0, 30.0f * step, 0});
        const Vector3 wantA{1, 0, 5.0f + step};
        const Vector3 wantB{-1, 2, 7.0f - step};
        // The first write after the parent's change needs a fresh inverse, and the second must
        // work with that same pose. By the last step the parent has moved to z 4 and turned by 60.
        a.SetPosition(wantA);
        b.SetPosition(wantB);
        ExpectNear(a.Position(), wantA);
        ExpectNear(b.Position(), wantB);
        ExpectNear(parent.InverseTransformPoint(wantB), b.LocalPosition());
    }
}

// Readers keep what they derived from a world pose (a collider's shape, a static body's
// pose) while WorldVersion stays the same, so it must change with every change above or
// at the transform, and a write of the value already held must leave it alone.
TEST_F(TransformTest, WorldVersionChangesExactlyWhenTheWorldPoseMay) {
    Transform& root = Make("Root");
    Transform& mid = Make("Mid", &root);
    Transform& leaf = Make("Leaf", &mid);
    Transform& other = Make("Other");
    leaf.SetLocalPosition({1, 2, 3});
    (void)leaf.Position();
    // The cases share the four transforms and run in order, so each starts from what the earlier
    // ones left. The lambdas capture those transforms, hence std::function instead of a plain
    // function pointer.
    const struct { const char* change; std::function<void()> apply; bool moves; } cases[] = {
        {"root moves", [&] { root.SetLocalPosition({0, 0, 5}); }, true},
        {"mid turns", [&] { mid.SetLocalEulerAngles({0, 90, 0}); }, true},
        {"mid scales", [&] { mid.SetLocalScale({2, 2, 2}); }, true},
        {"leaf moves in the world", [&] { leaf.SetPosition({4, 4, 4}); }, true},
        {"leaf turns in the world", [&] { leaf.SetRotation(Math::Euler({10, 0, 0})); }, true},
        {"root moves twice before a read", [&] { root.SetLocalPosition({0, 1, 0}); root.SetLocalPosition({0, 2, 0}); }, true},
        {"leaf changes parent", [&] { leaf.SetParent(&other, false); }, true},
        {"the same local position again", [&] { leaf.SetLocalPosition(leaf.LocalPosition()); }, false},
        {"the same local rotation again", [&] { leaf.SetLocalRotation(leaf.LocalRotation()); }, false},
        {"the same scale again", [&] { leaf.SetLocalScale(leaf.LocalScale()); }, false},
        {"the same world position again", [&] { leaf.SetPosition(leaf.Position()); }, false},
        {"a sibling moves", [&] { Make("Sibling", &mid).SetLocalPosition({9, 9, 9}); }, false},
    };
    for (const auto& c : cases) {
        const uint64_t before = leaf.WorldVersion();
        const Vector3 where = leaf.Position();
        c.apply();
        const Vector3 now = leaf.Position();
        EXPECT_EQ(leaf.WorldVersion() != before, c.moves) << c.change;
        if (!c.moves) {
            // Compared exactly, without tolerance: a write that changes nothing may not shift the
            // position even by a rounding error.
            EXPECT_EQ(now, where) << c.change;
        }
    }
    // -0 over 0 is a write like any other: the stored value keeps the sign it was given.
    leaf.SetLocalPosition({0, 0, 0});
    // -0 and 0 compare equal, so a check for unchanged values made with == would drop this write.
    // For the same reason the sign is read with signbit.
    leaf.SetLocalPosition({-0.0f, 0, 0});
    EXPECT_TRUE(std::signbit(leaf.LocalPosition().x));
}

namespace {

class CountingWatcher final : public TransformWatcher {
public:
    void WorldMayHaveChanged() override { ++moves; }
    void LayerChanged() override { ++layers; }
    void Reset() { moves = layers = 0; }
    int moves = 0, layers = 0;
};

}  // namespace

TEST_F(TransformTest, AWatcherHearsEveryChangeOfWorldVersionAndLayerUntilRemoved) {
    Transform& root = Make("Root");
    Transform& mid = Make("Mid", &root);
    Transform& leaf = Make("Leaf", &mid);
    Transform& other = Make("Other");
    (void)leaf.Position();
    CountingWatcher first, second;
    leaf.AddWatcher(first);
    leaf.AddWatcher(second);
    // No column says whether the pose moves, because the expected answer is taken from
    // WorldVersion itself. The layer flag is true only when the leaf's own layer really changes;
    // the middle's layer does not pass down.
    const struct { const char* change; std::function<void()> apply; bool layer; } cases[] = {
        {"root moves", [&] { root.SetLocalPosition({0, 0, 5}); }, false},
        {"mid turns", [&] { mid.SetLocalEulerAngles({0, 90, 0}); }, false},
        {"leaf moves in the world", [&] { leaf.SetPosition({4, 4, 4}); }, false},
        {"root moves twice before a read", [&] { root.SetLocalPosition({0, 1, 0}); root.SetLocalPosition({0, 2, 0}); }, false},
        {"leaf changes parent, keeping its pose", [&] { leaf.SetParent(&other, true); }, false},
        {"the same world position again", [&] { leaf.SetPosition(leaf.Position()); }, false},
        {"a sibling moves", [&] { Make("Sibling", &other).SetLocalPosition({9, 9, 9}); }, false},
        {"leaf's layer", [&] { leaf.GetGameObject().SetLayer(9); }, true},
        {"the same layer again", [&] { leaf.GetGameObject().SetLayer(9); }, false},
        {"mid's layer", [&] { mid.GetGameObject().SetLayer(3); }, false},
    };
    for (const auto& c : cases) {
        first.Reset();
        second.Reset();
        const uint64_t before = leaf.WorldVersion();
        c.apply();
        const bool versionMoved = leaf.WorldVersion() != before;
        (void)leaf.Position();
        for (const CountingWatcher* w : {&first, &second}) {
            // One case may bring several calls, such as the root moving twice, so only zero or
            // more is told apart. Layer calls are counted exactly.
            EXPECT_EQ(w->moves > 0, versionMoved) << c.change;
            EXPECT_EQ(w->layers, c.layer ? 1 : 0) << c.change;
        }
    }
    leaf.RemoveWatcher(first);
    first.Reset();
    second.Reset();
    // The leaf has hung under Other since the reparenting case, so this move reaches it. The layer
    // then goes from 9 to 4, a real change.
    other.SetLocalPosition({1, 0, 0});
    leaf.GetGameObject().SetLayer(4);
    EXPECT_EQ(first.moves + first.layers, 0);
    EXPECT_EQ(second.moves, 1);
    EXPECT_EQ(second.layers, 1);
}

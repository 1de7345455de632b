/*
 * Exercises helpers that find, create and destroy objects around a transform, and measure or
 * extend the object itself. The get-or-create calls return an existing match, while the plain
 * create calls add a new object even when the name is taken. The fixture's parent is a scene root
 * that is moved and turned, so world and local placement give different results and the lack of a
 * parent can be tested.
 */
#include "utils/scene_object_helper.h"
#include "utils/transform_helper.h"

#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

using namespace Velmora;
using Platform::GameObject;
using Platform::Transform;
using Utils::TransformHelper;

namespace {
class TransformHelperTest : public ::testing::Test {
protected:
    Platform::SceneSystem scenes;
    // Needs scenes to exist already, so it must stay declared after it.
    Transform& parent = GameObject::Create(scenes.ActiveScene(), "Parent").GetTransform();
    void SetUp() override {
        // A child left at local zero would end up at (3, 0, 5) and turned by 90 degrees, not at
        // the world origin.
        parent.SetPosition({3, 0, 5});
        parent.SetEulerAngles({0, 90, 0});
    }
};
}  // namespace

TEST_F(TransformHelperTest, NewChildrenSitAtTheWorldOriginWithNoRotation) {
    Transform& child = TransformHelper::GetOrCreateChildrenTransform(parent, "Holder");
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_NEAR(glm::length(child.Position()), 0.0f, 1e-5f);
    EXPECT_LT(Platform::Math::Angle(child.Rotation(), Platform::Quaternion{1, 0, 0, 0}), 0.01f);
    // Asking again finds the first Holder; creating outright adds a second of the same name, hence
    // two children.
    EXPECT_EQ(&TransformHelper::GetOrCreateChildrenTransform(parent, "Holder"), &child);
    EXPECT_NE(&TransformHelper::CreateChildrenTransform(parent, "Holder"), &child);
    EXPECT_EQ(parent.ChildCount(), 2);
}

TEST_F(TransformHelperTest, ASlashPathFindsDeeperChildren) {
    Transform& a = TransformHelper::CreateChildrenTransform(parent, "A");
    Transform& b = TransformHelper::CreateChildrenTransform(a, "B");
    EXPECT_EQ(&TransformHelper::GetOrCreateChildrenTransform(parent, "A/B"), &b);
}

TEST_F(TransformHelperTest, SiblingsNeedAParentUnlessCreatedOutright) {
    try {
        // The fixture's parent is itself a root, so there is nowhere to look for a sibling.
        TransformHelper::GetOrCreateSiblingTransform(parent, "Sibling");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Transform has no parent.");
    }
    // Without a parent to share, the new sibling becomes a second root of the scene.
    Transform& root = TransformHelper::CreateSiblingTransform(parent, "NewRoot");
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(scenes.ActiveScene().RootCount(), 2);

    Transform& child = TransformHelper::CreateChildrenTransform(parent, "Child");
    Transform& sibling = TransformHelper::GetOrCreateSiblingTransform(child, "Sibling");
    EXPECT_EQ(sibling.Parent(), &parent);
    EXPECT_EQ(&TransformHelper::GetOrCreateSiblingTransform(child, "Sibling"), &sibling);
}

TEST_F(TransformHelperTest, ChildrenAreDestroyedAtFrameEndOrAtOnce) {
    for (const char* n : {"A", "B", "C"}) TransformHelper::CreateChildrenTransform(parent, n);
    TransformHelper::DestroyChildrenObjects(parent);
    // Destruction is deferred: the children stay attached until EndOfFrame runs, so code later in
    // the same frame still sees all three.
    EXPECT_EQ(parent.ChildCount(), 3);
    scenes.EndOfFrame();
    EXPECT_EQ(parent.ChildCount(), 0);

    for (const char* n : {"A", "B"}) TransformHelper::CreateChildrenTransform(parent, n);
    TransformHelper::DestroyImmediateChildrenObjects(parent);
    EXPECT_EQ(parent.ChildCount(), 0);
}

TEST_F(TransformHelperTest, MeshSizeIgnoresTheObjectScaleAndComponentsAreAddedOnce) {
    GameObject& go = parent.GetGameObject();
    // With no renderer there is no mesh to measure, and the size is zero instead of an error.
    EXPECT_EQ(Utils::SceneObjectHelper::GetMeshSize(go), Platform::Vector3(0, 0, 0));
    go.AddComponent<Platform::MeshRenderer>(Platform::PrimitiveMesh::Cylinder, Platform::Color::White());
    // The size stays (1, 2, 1); with the scale applied it would be (3, 6, 3).
    parent.SetLocalScale({3, 3, 3});
    EXPECT_EQ(Utils::SceneObjectHelper::GetMeshSize(go), Platform::Vector3(1, 2, 1));
    auto& r = Utils::SceneObjectHelper::AddComponentIfNotExist<Platform::MeshRenderer>(go);
    EXPECT_EQ(&r, go.GetComponent<Platform::MeshRenderer>());
    EXPECT_EQ(Utils::SceneObjectHelper::GetOrCreateChildObject(go, "Kid").GetTransform().Parent(), &parent);
}

/*
 * Clears a node's children and finds or makes named objects beside or below it. The get-or-create
 * methods search first and build only on a miss, while the create methods build a new object even
 * if the name is taken. Creation goes through one helper, which puts the object in the node's own
 * scene.
 */
#include "utils/transform_helper.h"

#include "platform/scene/game_object.h"

#include <stdexcept>

namespace Velmora::Utils {

using Platform::GameObject;
using Platform::Object;
using Platform::Transform;

namespace {
// A new object starts at the world origin; parenting keeps that world pose.
Transform& NewObjectUnder(Transform* parent, Platform::Scene& scene, const std::string& name) {
    Transform& t = GameObject::Create(scene, name).GetTransform();
    // With no parent the object stays a root of the scene.
    if (parent) t.SetParent(parent, true);
    return t;
}
}  // namespace

void TransformHelper::DestroyChildrenObjects(Transform& node) {
    for (int i = node.ChildCount() - 1; i >= 0; --i) Object::Destroy(&node.GetChild(i).GetGameObject());
}

void TransformHelper::DestroyImmediateChildrenObjects(Transform& node) {
    // Counting down matters here: a child that goes at once shifts only the indices after it,
    // which have already been handled.
    for (int i = node.ChildCount() - 1; i >= 0; --i) Object::DestroyImmediate(&node.GetChild(i).GetGameObject());
}

Transform& TransformHelper::GetOrCreateChildrenTransform(Transform& node, const std::string& name) {
    if (Transform* found = node.Find(name)) return *found;
    return CreateChildrenTransform(node, name);
}

Transform& TransformHelper::CreateChildrenTransform(Transform& node, const std::string& name) {
    Transform& t = NewObjectUnder(&node, node.GetGameObject().GetScene(), name);
    // Set after parenting, so the pose is the world one whatever the parent's own position and
    // rotation.
    t.SetPosition({0, 0, 0});
    t.SetRotation(Platform::Quaternion{1, 0, 0, 0});
    return t;
}

Transform& TransformHelper::GetOrCreateSiblingTransform(Transform& node, const std::string& name) {
    Transform* parent = node.Parent();
    // Must precede the search, which goes through the parent.
    if (!parent) throw std::runtime_error("Transform has no parent.");
    if (Transform* found = parent->Find(name)) return *found;
    return NewObjectUnder(parent, node.GetGameObject().GetScene(), name);
}

Transform& TransformHelper::CreateSiblingTransform(Transform& node, const std::string& name) {
    // A null parent is passed on as it is, which makes the new object a root.
    return NewObjectUnder(node.Parent(), node.GetGameObject().GetScene(), name);
}

}  // namespace Velmora::Utils

#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
// A transform owns its child objects: destroying or unloading a parent takes the
// children with it. World values are derived from the parents on every read.
#include "platform/math/math.h"
#include "platform/scene/component.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace Velmora::Platform {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (nullptr: a root of its scene). With
    // worldPositionStays the world pose is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const;
    // A descendant by slash-separated names of direct children ("Root/Stack0"), or nullptr.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) { _localPosition = p; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) { _localRotation = glm::normalize(q); }
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { _localRotation = Math::Euler(degrees); }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) { _localScale = s; }

    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Math::Forward; }
    Vector3 Right() const { return Rotation() * Math::Right; }
    Vector3 Up() const { return Rotation() * Math::Up; }
    void SetForward(const Vector3& forward) { SetRotation(Math::LookRotation(forward, Math::Up)); }

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }
    Vector3 TransformVector(const Vector3& local) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Math::Up);

private:
    friend class GameObject;
    friend class SceneSystem;

    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;  // owned, in sibling order
};

}  // namespace Velmora::Platform

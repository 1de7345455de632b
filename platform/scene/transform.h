#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
// A transform owns its child objects: destroying or unloading a parent takes the
// children with it. World values are derived from the parents and cached: a change to
// a local value marks this transform and everything below it stale, and the next read
// of a stale world value rebuilds it from the parent's (cached) one. The world matrix is
// built on its own first read: most moved objects are read for their position only.
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/transform_watcher.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <cstring>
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
    // The child objects, in sibling order (walk it with ForEachStillAlive when the calls
    // made on the way may change it).
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    Transform& GetChild(int index) const;
    // A descendant by slash-separated names of direct children ("Root/Stack0"), or nullptr.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    // Whether this transform's object comes before `other`'s in hierarchy order, the order
    // in which finds return components: the loaded scenes in turn (the keep-alive scene
    // last), each depth first from its roots, a parent before its children. False for
    // itself and for an object of a scene that is not loaded.
    bool ComesBefore(const Transform& other) const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    const Vector3& LocalPosition() const { return _localPosition; }
    // Writing the value a transform already holds changes nothing, so it leaves the
    // cached world values (and WorldVersion) as they are.
    void SetLocalPosition(const Vector3& p) {
        if (SameBits(p, _localPosition)) return;
        _localPosition = p;
        MarkWorldStale();
    }
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        const Quaternion n = glm::normalize(q);
        if (SameBits(n, _localRotation)) return;
        _localRotation = n;
        MarkWorldStale();
    }
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        const Quaternion q = Math::Euler(degrees);
        if (SameBits(q, _localRotation)) return;
        _localRotation = q;
        MarkWorldStale();
    }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) {
        if (SameBits(s, _localScale)) return;
        _localScale = s;
        MarkWorldStale();
    }

    Vector3 Position() const { return World()._position; }
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const { return World()._rotation; }
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    Vector3 LossyScale() const { return World()._scale; }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Math::Forward; }
    Vector3 Right() const { return Rotation() * Math::Right; }
    Vector3 Up() const { return Rotation() * Math::Up; }
    void SetForward(const Vector3& forward) { SetRotation(Math::LookRotation(forward, Math::Up)); }

    const glm::mat4& LocalToWorldMatrix() const { return Matrix(); }
    // Changes whenever this transform's world pose or scale may have changed (its own
    // local values, a parent's, or its place in the hierarchy), so what a reader derived
    // from the world values holds while it stays the same.
    uint64_t WorldVersion() const { return _worldVersion; }
    const glm::mat4& WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }
    Vector3 TransformVector(const Vector3& local) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Math::Up);

    // The watcher hears of every change of WorldVersion and of the object's layer until
    // it is removed again.
    void AddWatcher(TransformWatcher& watcher);
    void RemoveWatcher(TransformWatcher& watcher);

private:
    friend class GameObject;
    friend class SceneSystem;

    // Bit for bit, so a write of -0 over 0 (or of a NaN) still lands as before.
    template <typename V>
    static bool SameBits(const V& a, const V& b) {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }

    // The world values, derived from the parent's and the local ones.
    struct WorldCache {
        glm::mat4 _matrix{1.0f};
        glm::mat4 _inverse{1.0f};
        Quaternion _rotation{1, 0, 0, 0};
        Vector3 _position{0, 0, 0};
        Vector3 _scale{1, 1, 1};
    };

    const WorldCache& World() const {
        if (_worldStale) RefreshWorld();
        return _world;
    }
    const glm::mat4& Matrix() const {
        World();
        if (_matrixStale) RefreshMatrix();
        return _world._matrix;
    }
    void RefreshWorld() const;
    void RefreshMatrix() const;
    // This transform and its subtree: their world values are rebuilt on the next read.
    // A stale transform's descendants are all stale already (a read refreshes the
    // parents first), so the walk stops there.
    void MarkWorldStale() {
        if (!_worldStale) MarkSubtreeStale();
    }
    void MarkSubtreeStale();

    mutable WorldCache _world;
    uint64_t _worldVersion = 0;
    TransformWatcher* _watchers = nullptr;  // linked through their _nextWatcher
    mutable bool _worldStale = true;
    mutable bool _matrixStale = true;
    mutable bool _inverseStale = true;
    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;  // owned, in sibling order
};

}  // namespace Velmora::Platform

/*
 * Turns an object's local position, rotation and scale into world values on demand, and moves the
 * object between the lists that own it. Setters of world values convert through the parent and
 * store local ones; a changed local value marks the subtree stale and tells its watchers. Reads go
 * the other way: a stale transform first asks its parent for a fresh matrix, then derives its own
 * values from it. Changes of parent or sibling order are also reported to the scene system.
 */
#include "platform/scene/transform.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_system.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <stdexcept>

namespace Velmora::Platform {

namespace {

// A matrix applied to a point (w = 1), in glm's own order of sums, so the result is the
// matrix-vector product's bit for bit, without the call.
Vector3 PointThrough(const glm::mat4& m, const Vector3& p) {
    const Vector3 xy = Vector3(m[0]) * p.x + Vector3(m[1]) * p.y;
    const Vector3 zw = Vector3(m[2]) * p.z + Vector3(m[3]);
    return xy + zw;
}

}  // namespace

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range("Child index " + std::to_string(index) + " is out of range for '" +
                                GetGameObject().Name() + "'");
    return _children[static_cast<size_t>(index)]->GetTransform();
}

// Takes one name per round: "Root/Stack0" first matches Root with "Stack0" left over, then Stack0
// with nothing left. An empty path returns this transform, and the empty part in "Root//Stack0" is
// skipped.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : t->_children)
            if (!child->IsBeingDestroyed() && child->Name() == part) {
                // The first sibling of that name wins; a later one is not tried when the rest of
                // the path fails below this one.
                next = &child->GetTransform();
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    const auto& list = _parent ? _parent->_children : GetGameObject().GetScene()._roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &GetGameObject()) return static_cast<int>(i);
    return -1;
}

bool Transform::ComesBefore(const Transform& other) const {
    if (this == &other) return false;
    const Scene& mine = GetGameObject().GetScene();
    const Scene& theirs = other.GetGameObject().GetScene();
    if (&mine != &theirs) {
        const std::vector<Scene*> loaded = GetGameObject().System().LoadedScenes();
        const auto at = [&](const Scene& s) { return std::find(loaded.begin(), loaded.end(), &s) - loaded.begin(); };
        const auto a = at(mine), b = at(theirs);
        // A scene that is not loaded gets the index loaded.size(), so the answer is false
        // whichever side it is on.
        return a < b && a < static_cast<std::ptrdiff_t>(loaded.size()) && b < static_cast<std::ptrdiff_t>(loaded.size());
    }
    // The two paths from the root; the first place they part decides, and an ancestor
    // comes before what lies below it.
    const auto path = [](const Transform* t) {
        std::vector<const Transform*> p;
        for (; t; t = t->_parent) p.push_back(t);
        std::reverse(p.begin(), p.end());
        return p;
    };
    const std::vector<const Transform*> a = path(this), b = path(&other);
    size_t depth = 0;
    while (depth < a.size() && depth < b.size() && a[depth] == b[depth]) ++depth;
    if (depth == a.size()) return true;   // this is an ancestor of the other
    if (depth == b.size()) return false;  // the other is an ancestor of this
    // The paths agree above this depth, so these two are siblings, or roots of one scene, and
    // their indices can be compared.
    return a[depth]->GetSiblingIndex() < b[depth]->GetSiblingIndex();
}

void Transform::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : GetGameObject().GetScene()._roots;
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == to) return;
    GetGameObject().System().NoteHierarchyChange();
    auto owned = std::move(list[static_cast<size_t>(from)]);
    // Erasing first makes `to` the final index: moving A to 2 in A B C D leaves B C D, then gives
    // B C A D.
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    const auto& list = _parent ? _parent->_children : GetGameObject().GetScene()._roots;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf is true for the transform itself, so this refuses self-parenting too; either would
    // close a loop that walks along _parent never leave.
    if (parent && parent->IsChildOf(*this))
        throw std::logic_error("Cannot parent '" + GetGameObject().Name() + "' under its own descendant '" +
                               parent->GetGameObject().Name() + "'");
    GameObject& self = GetGameObject();
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    auto& from = _parent ? _parent->_children : self.GetScene()._roots;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &self; });
    // Holds the object while it is in no list; letting it go here would destroy this very
    // transform.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    _parent = parent;
    self.System().NoteHierarchyChange();
    if (parent) {
        parent->_children.push_back(std::move(owned));
        if (&parent->GetGameObject().GetScene() != &self.GetScene()) self.SetSceneRecursive(parent->GetGameObject().GetScene());
    } else {
        self.GetScene()._roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3{1, 1, 1};
        // Undoes the componentwise product in RefreshWorld: world scale 6 under parent scale 2
        // needs local 3. With a parent scale near 0 the division is skipped and the world scale
        // itself is stored.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // The setters above mark nothing when the local bits come out the same, and do not run without
    // worldPositionStays, yet the world values now hang on another parent.
    MarkSubtreeStale();
    self.RefreshActiveInHierarchy(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

void Transform::RefreshWorld() const {
    if (_parent) {
        // This call comes first because it also refreshes the parent's rotation and scale, which
        // are then read straight from its cache. It recurses upwards as far as there are stale
        // ancestors.
        const glm::mat4& parentMatrix = _parent->Matrix();
        const WorldCache& parent = _parent->_world;
        _world._position = PointThrough(parentMatrix, _localPosition);
        _world._rotation = parent._rotation * _localRotation;
        _world._scale = parent._scale * _localScale;
    } else {
        _world._position = _localPosition;
        _world._rotation = _localRotation;
        _world._scale = _localScale;
    }
    _worldStale = false;
    _matrixStale = true;
    _inverseStale = true;
}

void Transform::RefreshMatrix() const {
    // Translation × rotation × scale, written out: the rotation's columns scaled, the
    // position in the last column.
    glm::mat4 local = glm::mat4_cast(_localRotation);
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = glm::vec4(_localPosition, 1.0f);
    _world._matrix = _parent ? _parent->Matrix() * local : local;
    _matrixStale = false;
}

// Marks this transform even if it is stale already, while the children go through MarkWorldStale,
// which stops at stale ones. Through that path, two local writes with no world read between them
// raise the version once.
void Transform::MarkSubtreeStale() {
    _worldStale = true;
    ++_worldVersion;
    // The next link is read after the call, so a watcher must not remove itself in it:
    // RemoveWatcher clears that link and the walk would end early.
    for (TransformWatcher* w = _watchers; w; w = w->_nextWatcher) w->WorldMayHaveChanged();
    for (const auto& child : _children) child->GetTransform().MarkWorldStale();
}

void Transform::AddWatcher(TransformWatcher& watcher) {
    // A watcher has a single link, so it can be in one list at a time; adding it twice would tie
    // the list into a loop.
    watcher._nextWatcher = _watchers;
    _watchers = &watcher;
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
    for (TransformWatcher** at = &_watchers; *at; at = &(*at)->_nextWatcher) {
        if (*at != &watcher) continue;
        *at = watcher._nextWatcher;
        watcher._nextWatcher = nullptr;
        return;
    }
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    // Must come before the flag is tested: refreshing the world values is what sets _inverseStale
    // after a move.
    const glm::mat4& matrix = Matrix();
    if (_inverseStale) {
        _world._inverse = glm::inverse(matrix);
        _inverseStale = false;
    }
    return _world._inverse;
}

void Transform::SetPosition(const Vector3& world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quaternion& world) {
    // Takes the parent's turn off from the left: a world turn of 90 degrees under a parent turned
    // 30 about the same axis leaves 60.
    const Quaternion local = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * world : world);
    if (SameBits(local, _localRotation)) return;
    _localRotation = local;
    MarkWorldStale();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return PointThrough(LocalToWorldMatrix(), local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return PointThrough(WorldToLocalMatrix(), world);
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    // With w = 0 the translation column drops out, so the vector is rotated and scaled but not
    // moved.
    return Vector3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion r = Math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * Rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 dir = worldTarget - Position();
    // A target practically at this position gives no direction to face, so the rotation is kept.
    if (glm::length(dir) > Math::Epsilon) SetRotation(Math::LookRotation(dir, worldUp));
}

}  // namespace Velmora::Platform

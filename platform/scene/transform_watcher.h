#pragma once
// Hears when what a transform places in the world may have changed: its world pose (its
// WorldVersion moved on: its own move, a parent's, a new parent) or its object's layer.
// A facility that derives state from those (the physics world from its colliders) keeps
// what it derived until told, instead of reading every transform every step.
//
// A watcher is linked into one transform (Transform::AddWatcher) and must be removed
// (RemoveWatcher) before either goes. It is called in the middle of the change, so it
// only notes it: it reads nothing of the transform and changes nothing in the scene.
namespace Velmora::Platform {

class TransformWatcher {
public:
    virtual void WorldMayHaveChanged() = 0;
    virtual void LayerChanged() = 0;

protected:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;
    ~TransformWatcher() = default;

private:
    friend class Transform;
    friend class GameObject;

    TransformWatcher* _nextWatcher = nullptr;  // the transform's next one
};

}  // namespace Velmora::Platform

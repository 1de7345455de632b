#pragma once
// A piece of behaviour or data attached to a game object. The hooks mirror a
// component's life: Awake once when its object first becomes active (after injection,
// for instantiated templates), OnEnable/OnDisable as it becomes active and enabled,
// Start before its first update, Update/LateUpdate every frame, FixedUpdate every fixed
// step, OnDestroy once when it goes (only if Awake ran).
#include "platform/scene/object.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Velmora::Platform {

class Collider;
class GameObject;
class SceneSystem;
class Transform;

class Component : public Object {
public:
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    SceneSystem& System() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return _awoken; }

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // Called by the physics step when a trigger pair starts to overlap.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Called by the animator for a clip event; returns false when the method is unknown.
    virtual bool OnAnimationEvent(std::string_view /*method*/) { return false; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class SceneSystem;

    // The per-frame and per-step hooks. A component type that does not override one is
    // dropped from that pass after its first call, so the passes walk only components
    // with work to do. These empty versions are private so that an override cannot
    // call them and be taken for one that does nothing.
    virtual void Update() { _ranEmptyHook = true; }
    virtual void LateUpdate() { _ranEmptyHook = true; }
    virtual void FixedUpdate() { _ranEmptyHook = true; }

    void RequestDestroy(bool immediate) override;
    // Runs the activation hooks that are due now that the object is active.
    void Activate();
    void Deactivate();

    GameObject* _gameObject = nullptr;
    size_t _passIndex[3]{SIZE_MAX, SIZE_MAX, SIZE_MAX};  // slot in each of the scene system's pass lists
    bool _ranEmptyHook = false;  // the hook just called was one of the empty ones above
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _destroying = false;
};

}  // namespace Velmora::Platform

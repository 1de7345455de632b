/*
 * Carries a component through waking, enabling, disabling and destruction. _awoken lets Awake run
 * once, and _enableCalled pairs each OnDisable with an earlier OnEnable, whether the change comes
 * from SetEnabled or from the object's activation.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_system.h"

namespace Velmora::Platform {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

SceneSystem& Component::System() const { return _gameObject->System(); }

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroying && _gameObject->ActiveInHierarchy();
}

// Before waking, this only stores the flag; Activate acts on it later.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_awoken) System().NoteRunStateChange();
    if (!_awoken || !_gameObject->ActiveInHierarchy()) return;
    if (enabled && !_enableCalled) {
        // Set before the hook, so a SetEnabled(false) made inside OnEnable still runs OnDisable.
        _enableCalled = true;
        OnEnable();
    } else if (!enabled && _enableCalled) {
        _enableCalled = false;
        OnDisable();
    }
}

void Component::Activate() {
    if (_destroying) return;
    if (!_awoken) {
        // Set before Awake, so a nested Activate cannot wake it twice.
        _awoken = true;
        System().Register(*this);
        Awake();
        // Awake may have deactivated the object or destroyed the component.
        if (_destroying || !_gameObject->ActiveInHierarchy()) return;
    }
    if (_enabled && !_enableCalled) {
        _enableCalled = true;
        OnEnable();
    }
}

void Component::Deactivate() {
    if (_enableCalled) {
        _enableCalled = false;
        OnDisable();
    }
}

void Component::RequestDestroy(bool immediate) {
    if (dynamic_cast<Transform*>(this)) throw std::logic_error("A transform cannot be destroyed on its own; destroy its game object.");
    if (immediate)
        _gameObject->RemoveComponent(*this);
    else
        System().QueueDestroy(*this);
}

}  // namespace Velmora::Platform

/*
 * Creates scene objects, switches them on and off and takes them apart. Both Create overloads put
 * the new object in its owner's list and then call RefreshActiveInHierarchy, which carries an
 * activation change down the subtree and into the components. Destruction goes through DestroyNow,
 * which deactivates, marks, notifies, ends the life tokens and only then frees memory. Component
 * hooks can change the tree during these steps, so the _destroying flags and Refs decide what
 * still gets its turn.
 */
#include "platform/scene/game_object.h"

#include "platform/scene/safe_iteration.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_system.h"

#include <algorithm>

namespace Velmora::Platform {

GameObject::GameObject(Scene& scene, std::string name) : _name(std::move(name)), _scene(&scene) {
    auto t = std::unique_ptr<Transform>(new Transform());
    // The transform bypasses Attach, so its back pointer is set by hand.
    t->_gameObject = this;
    _transform = t.get();
    _components.reserve(4);  // the transform and the few components most objects get: one allocation
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children and components are released with their owners; every Ref must read
    // empty even when a whole scene is torn down without the destroy path.
    for (auto& c : _components) c->KillLife();
    KillLife();
}

GameObject& GameObject::Create(Scene& scene, std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(scene, std::move(name)));
    GameObject& go = *owned;
    scene._roots.push_back(std::move(owned));
    go.System().NoteHierarchyChange();
    // _activeInHierarchy starts false, so this call is what turns the object on; a root has no
    // parent to ask and passes true.
    go.RefreshActiveInHierarchy(true);
    return go;
}

GameObject& GameObject::Create(Transform& parent, std::string name) {
    GameObject& p = parent.GetGameObject();
    auto owned = std::unique_ptr<GameObject>(new GameObject(p.GetScene(), std::move(name)));
    GameObject& go = *owned;
    go._transform->_parent = &parent;
    go._layer = 0;
    parent._children.push_back(std::move(owned));
    go.System().NoteHierarchyChange();
    // Under an inactive parent this returns early: the child stays off in the hierarchy although
    // its _activeSelf is true.
    go.RefreshActiveInHierarchy(p.ActiveInHierarchy());
    return go;
}

SceneSystem& GameObject::System() const { return _scene->System(); }

GameObject* GameObject::ParentObject() const {
    return _transform->_parent ? &_transform->_parent->GetGameObject() : nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("Layer " + std::to_string(layer) + " of '" + _name + "' is outside 0..31");
    if (layer == _layer) return;
    _layer = layer;
    for (TransformWatcher* w = _transform->_watchers; w; w = w->_nextWatcher) w->LayerChanged();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const GameObject* parent = ParentObject();
    RefreshActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf && !_destroying;
    const bool changed = now != _activeInHierarchy;
    // An object that was active and stays active does not stop here: its components get Activate
    // again and its children are rechecked.
    if (!now && !changed) return;  // already inactive, and so are the children
    _activeInHierarchy = now;
    if (changed) System().NoteHierarchyChange();
    // A hook may add, remove or destroy components and children (this object included):
    // what is still there gets its turn. A component or child added meanwhile activated
    // itself on arrival, as a newly created or moved subtree catches up on what it missed.
    const Ref<GameObject> self(this);
    ForEachStillAlive(_components, [&](Component& c) {
        if (&c == _transform || c._destroying) return;
        if (now)
            c.Activate();
        else
            c.Deactivate();
    });
    // A hook may have freed this object, so no member can be read before this check.
    if (!self) return;
    ForEachStillAlive(_transform->_children, [&](GameObject& child) {
        // Passes the current flag, not the earlier result, because a hook may have switched this
        // object meanwhile; a child moved to another parent is left out.
        if (self && child.ParentObject() == this) child.RefreshActiveInHierarchy(_activeInHierarchy);
    });
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (_destroying) throw std::logic_error("Cannot add a component to '" + _name + "' while it is being destroyed");
    Component& c = *component;
    // Set before Activate below, whose hooks may ask for the game object.
    c._gameObject = this;
    _components.push_back(std::move(component));
    System().NoteHierarchyChange();
    if (_activeInHierarchy) c.Activate();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("Cannot add a null component to '" + _name + "'");
    if (component->_gameObject) throw std::logic_error("A component can belong to one game object only ('" + _name + "')");
    Component& c = *component;
    Attach(std::move(component));
    return c;
}

void GameObject::RemoveComponent(Component& c) {
    if (c._destroying) return;
    // Marked before the hooks run, so a repeated removal from inside them returns at once and
    // GetComponent no longer finds it.
    c._destroying = true;
    System().NoteHierarchyChange();
    if (c._awoken) {
        c.Deactivate();
        c.OnDestroy();
        // The pass lists hold raw pointers, so the component must leave them before it is freed.
        System().Unregister(c);
    }
    c.KillLife();
    // Searched for after the hooks, since they can shift positions in the list.
    auto it = std::find_if(_components.begin(), _components.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != _components.end()) _components.erase(it);
}

void GameObject::RequestDestroy(bool immediate) {
    if (_destroying) return;
    if (immediate)
        DestroyNow();
    else
        System().QueueDestroy(*this);
}

template <typename Fn>
void GameObject::ForEachInSubtree(Fn&& fn) {
    fn(*this);
    // The size is read again at each step, so children that fn appends here are visited too.
    for (size_t i = 0; i < _transform->_children.size(); ++i) _transform->_children[i]->ForEachInSubtree(fn);
}

void GameObject::SetSceneRecursive(Scene& scene) {
    ForEachInSubtree([&](GameObject& o) { o._scene = &scene; });
}

void GameObject::DestroyNow() {
    if (_destroying) return;
    // Disable first, as a deactivation would, then tell every component it is going.
    if (_activeInHierarchy) {
        // Makes the refresh compute inactive whatever the parent's state, so deactivation hooks
        // run before the subtree is marked.
        _activeSelf = false;
        const GameObject* parent = ParentObject();
        RefreshActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
    }
    // The whole subtree is marked before the first OnDestroy, so a hook cannot attach components
    // to it or start destroying part of it again.
    ForEachInSubtree([](GameObject& o) { o._destroying = true; });
    SceneSystem& system = System();
    system.NoteHierarchyChange();
    ForEachInSubtree([&](GameObject& o) {
        for (size_t i = 0; i < o._components.size(); ++i) {
            Component& c = *o._components[i];
            // Already being removed by RemoveComponent, which makes its own OnDestroy call.
            if (c._destroying) continue;
            c._destroying = true;
            if (c._awoken) {
                c.OnDestroy();
                system.Unregister(c);
            }
        }
    });
    // A separate walk, so that Refs into the subtree still resolve during the OnDestroy calls
    // above.
    ForEachInSubtree([](GameObject& o) {
        for (auto& c : o._components) c->KillLife();
        o.KillLife();
    });
    // Release the memory: unlink from the owner's list.
    auto& list = _transform->_parent ? _transform->_parent->_children : _scene->_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    if (it != list.end()) {
        // Taken out of the list before deletion, so the destructors run with the list already
        // consistent.
        std::unique_ptr<GameObject> owned = std::move(*it);
        list.erase(it);
        owned.reset();  // deletes this
    }
}

}  // namespace Velmora::Platform

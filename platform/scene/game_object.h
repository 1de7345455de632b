#pragma once
// A node of a scene: a name, an active flag, a layer, a tag, a transform and
// components. Root objects belong to their scene; children belong to their parent.
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Velmora::Platform {

class Scene;

namespace Detail {
// dynamic_cast<T*>, its answer kept per concrete component type. Finds walk whole scenes and
// ask every component, and the cast's search through the class tree cost more than the
// walk itself. Within one concrete type the answer, and where the T sits inside the
// object, never change.
template <typename T>
T* CastComponent(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        struct Known {
            const std::type_info* type;
            std::ptrdiff_t offset;  // of the T inside the object; NotA when it is no T
        };
        static constexpr std::ptrdiff_t NotA = PTRDIFF_MIN;
        static thread_local std::vector<Known> known;
        const std::type_info* type = &typeid(*c);
        for (const Known& k : known)
            if (k.type == type)
                return k.offset == NotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset);
        T* t = dynamic_cast<T*>(c);
        known.push_back({type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : NotA});
        return t;
    }
}
}  // namespace Detail

class GameObject final : public Object {
public:
    // A new active root object of `scene`.
    static GameObject& Create(Scene& scene, std::string name);
    // A new active child of `parent` at the parent's origin (identity local pose).
    static GameObject& Create(Transform& parent, std::string name);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }
    SceneSystem& System() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer);  // 0..31
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // T is constructed before it is attached, so its constructor cannot use its game object yet.
    // If this object is active, the component has been activated by the time the reference is
    // returned.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Attaches a component made elsewhere (a template's component factory).
    Component& AddComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = Detail::CastComponent<T>(c.get()); t && !c->_destroying) return t;
        return nullptr;
    }

    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = Detail::CastComponent<T>(c.get()); t && !c->_destroying) out.push_back(t);
    }

    // Depth first, this object first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Nothing below an inactive object is active in the hierarchy, so the whole branch can be
        // cut here.
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _transform->_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (const auto& child : _transform->_children) child->GetComponentsInChildren(out, includeInactive);
    }

    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->ParentObject()) {
            // Climbing goes on past an inactive object, since an ancestor may still be active:
            // from a switched-off child of an active parent, the child is skipped and the parent
            // searched.
            if (!includeInactive && !o->_activeInHierarchy) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    GameObject* ParentObject() const;
    bool IsBeingDestroyed() const { return _destroying; }

private:
    friend class Component;
    friend class Scene;
    friend class SceneSystem;
    friend class Transform;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void RemoveComponent(Component& component);  // immediate
    void RequestDestroy(bool immediate) override;
    void DestroyNow();
    void RefreshActiveInHierarchy(bool parentActive);
    // This object, then its descendants depth first (defined where it is used).
    template <typename Fn>
    void ForEachInSubtree(Fn&& fn);
    void SetSceneRecursive(Scene& scene);

    std::string _name;
    std::string _tag = "Untagged";
    // Not owned; rewritten for the whole subtree when its root moves to the keep-alive scene.
    Scene* _scene;
    // Not owned here: it points at the first entry of _components and stays valid as that vector
    // grows, because the entries are pointers.
    Transform* _transform;
    std::vector<std::unique_ptr<Component>> _components;  // the transform is first
    int _layer = 0;
    bool _activeSelf = true;
    // Starts false although _activeSelf is true, so the first refresh under an active parent
    // counts as a change.
    bool _activeInHierarchy = false;
    // Set before the OnDestroy hooks run; from then on Attach throws and further destroy requests
    // return at once.
    bool _destroying = false;
};

// These forwarders sit here because they need the complete GameObject type. They go through
// _gameObject, so the component must already be attached.
template <typename T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <typename T> void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    _gameObject->GetComponentsInChildren(out, includeInactive);
}

}  // namespace Velmora::Platform

#pragma once
// A weak reference to a scene object or component: reads empty once its target is
// destroyed. Copying a Ref never allocates.
#include "platform/scene/object.h"

#include <memory>
#include <type_traits>

namespace Velmora::Platform {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) _life = static_cast<const Object*>(target)->Life();
        _target = target;
    }
    Ref(T& target) : Ref(&target) {}
    // Keeps the other's life token, so a reference to a destroyed object converts to one
    // that reads destroyed (not to one that was never set).
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _life(other.LifeShared()), _target(other.Get()) {}

    // The target, or nullptr once it is destroyed.
    T* Get() const { return (_life && _life->object) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Alive() const { return Get() != nullptr; }
    // True when the reference was never set (as opposed to set and since destroyed).
    bool IsUnset() const { return !_life; }
    // The object it was made from, even when destroyed (for identity only; never dereference).
    const void* Identity() const { return _life.get(); }

    template <typename U>
    bool operator==(const Ref<U>& other) const { return _life == other.LifeShared(); }
    bool operator==(const T* other) const { return Get() == other; }

    const std::shared_ptr<Detail::LifeToken>& LifeShared() const { return _life; }

private:
    std::shared_ptr<Detail::LifeToken> _life;
    T* _target = nullptr;
};

}  // namespace Velmora::Platform

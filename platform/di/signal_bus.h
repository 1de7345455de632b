#pragma once
// The signal bus: typed, synchronous messages between parts of the game that should not
// know each other. A signal type must be declared before it is fired or subscribed to;
// firing an undeclared type is an error (it is nearly always a missing installer line).
//
// Sections: SignalDeclaration · SignalBus · slot internals · template bodies.
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/di/lifecycle.h"
#include "platform/di/type_name.h"

namespace Velmora::Platform {

// Unique across every bus of the process, so a child bus can tell its own handles from
// the ones it placed on an ancestor.
using SignalHandle = uint64_t;

namespace SignalDetail {

// Identifies a bound member function so the (object, method) pair can be unsubscribed.
struct MethodKey {
    const void* owner = nullptr;
    unsigned char bytes[32] = {};

    template <typename M>
    static MethodKey Of(const void* owner, M method) {
        static_assert(sizeof(M) <= sizeof(bytes), "member function pointer too large for a method key");
        MethodKey k;
        k.owner = owner;
        std::memcpy(k.bytes, &method, sizeof(M));
        return k;
    }
    bool operator==(const MethodKey& o) const {
        return owner == o.owner && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
    }
};

class SlotBase {
public:
    virtual ~SlotBase() = default;
    virtual bool Remove(SignalHandle handle) = 0;
    virtual SignalHandle RemoveMethod(const MethodKey& key) = 0;  // 0 when none matched
    virtual size_t Count() const = 0;
    bool optionalSubscriber = false;
};

// Subscribers of one signal type, with the rule `Event<>` keeps too: a subscriber removed
// during a fire is not called afterwards in that fire (it may be gone by then), and
// subscribers added during a fire wait for the next one. Entries removed mid-fire stay
// in place, marked, and go once the outermost fire has returned; a deque keeps a running
// handler in place while others subscribe.
template <typename S>
class Slot final : public SlotBase {
public:
    SignalHandle Add(SignalHandle handle, std::function<void(const S&)> fn, const MethodKey* key) {
        Entry& e = _entries.emplace_back();
        e.handle = handle;
        e.fn = std::move(fn);
        if (key) {
            e.key = *key;
            e.hasKey = true;
        }
        return handle;
    }

    bool Remove(SignalHandle handle) override {
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].handle == handle && !_entries[i].removed) {
                Drop(i);
                return true;
            }
        return false;
    }

    SignalHandle RemoveMethod(const MethodKey& key) override {
        for (size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].hasKey && !_entries[i].removed && _entries[i].key == key) {
                const SignalHandle h = _entries[i].handle;
                Drop(i);
                return h;
            }
        return 0;
    }

    size_t Count() const override {
        size_t n = 0;
        for (const Entry& e : _entries) n += e.removed ? 0 : 1;
        return n;
    }

    void Fire(const S& signal) {
        const size_t count = _entries.size();  // later ones were added during this fire
        FireScope scope(*this);
        for (size_t i = 0; i < count; ++i) {
            Entry& e = _entries[i];
            if (!e.removed) e.fn(signal);
        }
    }

private:
    struct Entry {
        SignalHandle handle = 0;
        bool removed = false;  // unsubscribed during a fire; erased once it returns
        bool hasKey = false;
        MethodKey key;
        std::function<void(const S&)> fn;
    };

    // Restores the depth even when a handler throws, so the slot stays usable.
    struct FireScope {
        explicit FireScope(Slot& s) : slot(s) { ++slot._depth; }
        ~FireScope() {
            if (--slot._depth == 0 && slot._dirty) {
                std::erase_if(slot._entries, [](const Entry& e) { return e.removed; });
                slot._dirty = false;
            }
        }
        Slot& slot;
    };

    void Drop(size_t i) {
        if (_depth > 0) {
            _entries[i].removed = true;
            _dirty = true;
        } else {
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    std::deque<Entry> _entries;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace SignalDetail

// Returned by DeclareSignal; marks how the signal is meant to be used.
class SignalDeclaration {
public:
    explicit SignalDeclaration(SignalDetail::SlotBase& slot) : _slot(&slot) {}
    // Documents that nobody has to listen. Firing with no subscriber does nothing in
    // either case; the flag is kept for tools that list the game's signals.
    SignalDeclaration& OptionalSubscriber() {
        _slot->optionalSubscriber = true;
        return *this;
    }
    bool IsSubscriberOptional() const { return _slot->optionalSubscriber; }

private:
    SignalDetail::SlotBase* _slot;
};

// One bus per container that installs it. A child bus sees every signal declared on its
// ancestors: subscribing there places the subscription on the declaring bus (and the
// child takes it back when it is disposed or destroyed), firing there fires on the
// declaring bus. A signal the child declares itself shadows the ancestor's.
// Handlers may subscribe, unsubscribe and fire from inside a handler.
class SignalBus final : public IDisposable {
public:
    explicit SignalBus(SignalBus* parent = nullptr) : _parent(parent) {}
    ~SignalBus() override;
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    SignalBus* Parent() const { return _parent; }

    // Declaring the same type twice on one bus returns the first declaration.
    template <typename S>
    SignalDeclaration DeclareSignal();

    // Declared here or on an ancestor.
    template <typename S>
    bool IsDeclared() const { return FindDeclaring(typeid(S)) != nullptr; }

    // Throws when S is declared nowhere up the chain.
    template <typename S>
    SignalHandle Subscribe(std::function<void(const S&)> handler);
    template <typename S, typename T, typename C>
        requires std::is_base_of_v<C, T>
    SignalHandle Subscribe(T& object, void (C::*method)(const S&));

    // False when the handle (or object and method) is not subscribed through this bus.
    template <typename S>
    bool Unsubscribe(SignalHandle handle);
    template <typename S, typename T, typename C>
        requires std::is_base_of_v<C, T>
    bool Unsubscribe(T& object, void (C::*method)(const S&));

    // Runs every subscriber now, in subscription order. Throws when S is not declared.
    template <typename S>
    void Fire(const S& signal);

    // Live subscribers of S on the bus that declares it (0 when undeclared).
    template <typename S>
    size_t SubscriberCount() const;

    // Takes back the subscriptions this bus placed on its ancestors.
    void Dispose() override;

private:
    struct Forwarded {
        SignalBus* bus;
        std::type_index type;
        SignalHandle handle;
    };

    static SignalHandle NextHandle();
    SignalDetail::SlotBase* FindLocal(std::type_index type) const;
    // The bus whose declaration of `type` a call on this bus uses.
    const SignalBus* FindDeclaring(const std::type_info& type) const;
    SignalBus* FindDeclaring(const std::type_info& type);
    template <typename S>
    SignalDetail::Slot<S>& DeclaringSlot(const char* action, SignalBus*& owner);
    bool RemoveForwarded(SignalHandle handle);
    void ForgetForwarded(SignalHandle handle);

    SignalBus* _parent;
    std::unordered_map<std::type_index, std::unique_ptr<SignalDetail::SlotBase>> _slots;
    std::vector<Forwarded> _forwarded;
};

// ---- template bodies ------------------------------------------------------------------

template <typename S>
SignalDeclaration SignalBus::DeclareSignal() {
    auto& slot = _slots[std::type_index(typeid(S))];
    if (!slot) slot = std::make_unique<SignalDetail::Slot<S>>();
    return SignalDeclaration(*slot);
}

template <typename S>
SignalDetail::Slot<S>& SignalBus::DeclaringSlot(const char* action, SignalBus*& owner) {
    owner = FindDeclaring(typeid(S));
    if (!owner) throw std::runtime_error(std::string(action) + " undeclared signal '" + ShortTypeName(typeid(S)) + "'");
    return static_cast<SignalDetail::Slot<S>&>(*owner->FindLocal(typeid(S)));
}

template <typename S>
SignalHandle SignalBus::Subscribe(std::function<void(const S&)> handler) {
    SignalBus* owner = nullptr;
    auto& slot = DeclaringSlot<S>("Subscribed to", owner);
    const SignalHandle h = slot.Add(NextHandle(), std::move(handler), nullptr);
    if (owner != this) _forwarded.push_back({owner, std::type_index(typeid(S)), h});
    return h;
}

template <typename S, typename T, typename C>
    requires std::is_base_of_v<C, T>
SignalHandle SignalBus::Subscribe(T& object, void (C::*method)(const S&)) {
    SignalBus* owner = nullptr;
    auto& slot = DeclaringSlot<S>("Subscribed to", owner);
    C* target = &object;
    const SignalDetail::MethodKey key = SignalDetail::MethodKey::Of(target, method);
    const SignalHandle h = slot.Add(NextHandle(), [target, method](const S& s) { (target->*method)(s); }, &key);
    if (owner != this) _forwarded.push_back({owner, std::type_index(typeid(S)), h});
    return h;
}

template <typename S>
bool SignalBus::Unsubscribe(SignalHandle handle) {
    if (auto* local = FindLocal(typeid(S)); local && local->Remove(handle)) return true;
    return RemoveForwarded(handle);
}

template <typename S, typename T, typename C>
    requires std::is_base_of_v<C, T>
bool SignalBus::Unsubscribe(T& object, void (C::*method)(const S&)) {
    SignalBus* owner = FindDeclaring(typeid(S));
    if (!owner) return false;
    const C* target = &object;
    const SignalHandle h = owner->FindLocal(typeid(S))->RemoveMethod(SignalDetail::MethodKey::Of(target, method));
    if (h != 0 && owner != this) ForgetForwarded(h);
    return h != 0;
}

template <typename S>
void SignalBus::Fire(const S& signal) {
    SignalBus* owner = nullptr;
    DeclaringSlot<S>("Fired", owner).Fire(signal);
}

template <typename S>
size_t SignalBus::SubscriberCount() const {
    const SignalBus* owner = FindDeclaring(typeid(S));
    return owner ? owner->FindLocal(typeid(S))->Count() : 0;
}

}  // namespace Velmora::Platform

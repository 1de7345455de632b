#pragma once
// A multicast callback. Handlers run in the order they were added; a handler may add
// or remove handlers (itself included) while the event runs: removed ones are skipped
// at once, added ones wait aside and run from the next invocation, so the list a
// running handler lives in never moves. Invoking never allocates.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace Velmora::Platform {

using EventHandle = uint64_t;

template <typename... Args>
class Event {
public:
    EventHandle Add(std::function<void(Args...)> handler) {
        const EventHandle h = ++_nextHandle;
        (_depth > 0 ? _added : _handlers).push_back({h, nullptr, {}, std::move(handler)});
        return h;
    }

    // Binds a member function; the same (object, method) pair can later be removed.
    template <typename T>
    EventHandle Add(T* object, void (T::*method)(Args...)) {
        const EventHandle h = Add([object, method](Args... a) { (object->*method)(a...); });
        Entry& e = (_depth > 0 ? _added : _handlers).back();
        e.owner = object;
        std::memcpy(e.method, &method, std::min(sizeof(method), sizeof(MethodKey)));
        return h;
    }

    bool Remove(EventHandle handle) {
        for (auto* list : {&_handlers, &_added})
            for (auto& e : *list)
                if (e.handle == handle && e.fn) return Erase(e);
        return false;
    }

    template <typename T>
    bool Remove(T* object, void (T::*method)(Args...)) {
        MethodKey key{};
        std::memcpy(key, &method, std::min(sizeof(method), sizeof(MethodKey)));
        for (auto* list : {&_handlers, &_added})
            for (auto& e : *list)
                if (e.fn && e.owner == object && std::memcmp(e.method, key, sizeof(MethodKey)) == 0) return Erase(e);
        return false;
    }

    // Removes every handler bound to this object.
    void RemoveAll(const void* owner) {
        for (auto* list : {&_handlers, &_added})
            for (auto& e : *list)
                if (e.fn && e.owner == owner) Erase(e);
    }

    void Clear() {
        for (auto* list : {&_handlers, &_added})
            for (auto& e : *list) Erase(e);
    }

    void Invoke(Args... args) {
        ++_depth;
        const size_t count = _handlers.size();
        for (size_t i = 0; i < count; ++i) {
            if (!_handlers[i].fn) continue;
            // Copying a handler could allocate; call through the slot, which stays put
            // because compaction waits until the outermost invocation has returned.
            _handlers[i].fn(args...);
        }
        if (--_depth == 0 && (_dirty || !_added.empty())) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto* list : {&_handlers, &_added})
            for (auto& e : *list) n += e.fn ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    using MethodKey = unsigned char[16];
    struct Entry {
        EventHandle handle;
        const void* owner;
        MethodKey method;
        std::function<void(Args...)> fn;
    };

    bool Erase(Entry& e) {
        if (!e.fn) return false;
        if (_depth > 0) {
            // Keep the slot, and keep the callable alive: the running handler may be this
            // one. Both go once the outermost invocation has returned.
            _graveyard.push_back(std::move(e.fn));
            e.fn = nullptr;
            e.owner = nullptr;
            _dirty = true;
        } else {
            e.fn = nullptr;
            Compact();
        }
        return true;
    }

    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return !e.fn; });
        for (auto& e : _added)
            if (e.fn) _handlers.push_back(std::move(e));
        _added.clear();
        _graveyard.clear();
        _dirty = false;
    }

    std::vector<Entry> _handlers;
    std::vector<Entry> _added;  // added while running; joins _handlers afterwards
    std::vector<std::function<void(Args...)>> _graveyard;
    EventHandle _nextHandle = 0;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace Velmora::Platform

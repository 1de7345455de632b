#pragma once
// A multicast callback. Handlers run in the order they were added; a handler may add
// or remove handlers (itself included) while the event runs: removed ones are skipped
// at once, added ones wait aside and run from the next invocation, so the list a
// running handler lives in never moves. A handler may even destroy the event (its
// owner goes): the rest of that invocation is dropped, and the handlers' storage lives
// until the outermost invocation has returned. Invoking never allocates.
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
    Event() = default;
    // A copy or a move takes the handlers, never the invocations running on the original;
    // a running event is copied, since its handlers' storage must stay where it is.
    Event(const Event& other) : _handlers(other._handlers), _added(other._added), _nextHandle(other._nextHandle) {
        Compact();
    }
    Event(Event&& other) noexcept : _nextHandle(other._nextHandle) { Take(std::move(other)); }
    Event& operator=(const Event& other) {
        if (this != &other) *this = Event(other);
        return *this;
    }
    // Replacing a running event stops its invocations as destroying it would.
    Event& operator=(Event&& other) noexcept {
        if (this == &other) return *this;
        Orphan();
        _nextHandle = other._nextHandle;
        Take(std::move(other));
        return *this;
    }
    ~Event() { Orphan(); }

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
        Frame frame(_frame);
        _frame = &frame;
        ++_depth;
        const size_t count = _handlers.size();
        for (size_t i = 0; i < count; ++i) {
            if (!_handlers[i].fn) continue;
            // Copying a handler could allocate; call through the slot, which stays put
            // because compaction waits until the outermost invocation has returned.
            _handlers[i].fn(args...);
            if (frame.destroyed) return;  // destroyed or replaced: `this` is not ours to touch
        }
        _frame = frame.outer;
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
    // One running invocation, on its caller's stack.
    struct Frame {
        explicit Frame(Frame* enclosing) : outer(enclosing) {}
        Frame* outer;
        bool destroyed = false;
        // Filled only in the outermost frame of an event destroyed while running.
        std::vector<Entry> handlers, added;
        std::vector<std::function<void(Args...)>> graveyard;
    };

    // Called with the event going (or replaced) while handlers may run: every running
    // invocation stops after the handler it is in, and the outermost one keeps the
    // storage those handlers run in.
    void Orphan() {
        if (!_frame) return;
        Frame* outermost = _frame;
        for (Frame* f = _frame; f; f = f->outer) {
            f->destroyed = true;
            outermost = f;
        }
        outermost->handlers = std::move(_handlers);
        outermost->added = std::move(_added);
        outermost->graveyard = std::move(_graveyard);
        _handlers.clear();
        _added.clear();
        _graveyard.clear();
        _frame = nullptr;
        _depth = 0;
        _dirty = false;
    }

    void Take(Event&& other) {
        if (other._frame) {
            _handlers = other._handlers;
            _added = other._added;
        } else {
            _handlers = std::move(other._handlers);
            _added = std::move(other._added);
        }
        _graveyard.clear();
        Compact();
    }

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
    Frame* _frame = nullptr;  // the innermost running invocation
};

}  // namespace Velmora::Platform

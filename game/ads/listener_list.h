#pragma once
// The ordered listener list of one ad format. A listener may add or remove listeners,
// itself included, while an event is being relayed: a removed listener is not called
// again (not even later in the same relay), and one added during a relay hears from
// the next event on. Removed slots are kept until the outermost relay has returned, so
// the walk never skips or repeats anybody.
#include <algorithm>
#include <vector>

namespace Velmora::Game {

template <typename TListener>
class ListenerList {
public:
    void Add(TListener& listener) { _listeners.push_back(&listener); }

    // Takes out the first occurrence; false when the listener is not in the list.
    bool Remove(TListener& listener) {
        const auto it = std::find(_listeners.begin(), _listeners.end(), &listener);
        if (it == _listeners.end()) return false;
        if (_depth > 0) {
            *it = nullptr;
            _dirty = true;
        } else {
            _listeners.erase(it);
        }
        return true;
    }

    template <typename TCall>
    void Relay(TCall&& call) {
        struct Depth {
            explicit Depth(ListenerList& l) : list(l) { ++list._depth; }
            ~Depth() {
                if (--list._depth == 0 && list._dirty) {
                    std::erase(list._listeners, nullptr);
                    list._dirty = false;
                }
            }
            ListenerList& list;
        } depth(*this);
        const size_t count = _listeners.size();  // added during the relay wait for the next one
        for (size_t i = 0; i < count; ++i)
            if (TListener* listener = _listeners[i]) call(*listener);
    }

    size_t Count() const {
        return _listeners.size() - static_cast<size_t>(std::count(_listeners.begin(), _listeners.end(), nullptr));
    }

private:
    std::vector<TListener*> _listeners;
    int _depth = 0;
    bool _dirty = false;
};

}  // namespace Velmora::Game

/*
 * Keeps pending callbacks with absolute due times on its own clock, which Advance moves forward by
 * unscaled time. An attached scheduler is advanced from the Update stage.
 */
#include "platform/app/real_time_scheduler.h"

#include <algorithm>

namespace Velmora::Platform {

RealTimeScheduler::RealTimeScheduler(Application& app) : _app(&app) {
    _hook = app.Stage(FrameStage::Update).Add([this] { Advance(_app->GetClock().UnscaledDeltaTime()); });
}

RealTimeScheduler::~RealTimeScheduler() {
    if (_app) _app->Stage(FrameStage::Update).Remove(_hook);
}

RealTimeScheduler::Handle RealTimeScheduler::Schedule(double seconds, std::function<void()> action) {
    // Handles count up from 1, so 0 never names a scheduled item.
    const Handle h = ++_next;
    _items.push_back({_now + std::max(0.0, seconds), h, std::move(action)});
    return h;
}

bool RealTimeScheduler::Cancel(Handle handle) {
    return std::erase_if(_items, [&](const Item& i) { return i.handle == handle; }) > 0;
}

void RealTimeScheduler::Advance(double realSeconds) {
    _now += std::max(0.0, realSeconds);
    // One due item at a time: an action may schedule or cancel others.
    for (;;) {
        auto due = _items.end();
        // The strict comparison keeps the earliest entry among equal due times, which is the one
        // scheduled first.
        for (auto it = _items.begin(); it != _items.end(); ++it)
            if (it->due <= _now + 1e-9 && (due == _items.end() || it->due < due->due)) due = it;
        if (due == _items.end()) return;
        // The action is moved out and its item erased before the call, because scheduling from
        // inside it may reallocate the vector.
        auto action = std::move(due->action);
        _items.erase(due);
        action();
    }
}

}  // namespace Velmora::Platform

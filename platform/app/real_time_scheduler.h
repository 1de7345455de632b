#pragma once
// Callbacks after a number of real (unscaled) seconds, for the stand-in SDKs' latencies.
// Driven by the frame loop, so simulated time drives it exactly like real time.
#include "platform/app/application.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Velmora::Platform {

class RealTimeScheduler {
public:
    using Handle = uint64_t;

    explicit RealTimeScheduler(Application& app);
    RealTimeScheduler() = default;  // standalone: call Advance yourself
    ~RealTimeScheduler();
    RealTimeScheduler(const RealTimeScheduler&) = delete;
    RealTimeScheduler& operator=(const RealTimeScheduler&) = delete;

    // Runs `action` once `seconds` of real time have passed (0: on the next advance).
    Handle Schedule(double seconds, std::function<void()> action);
    bool Cancel(Handle handle);
    // Runs what is due, in due-time order (ties in scheduling order).
    void Advance(double realSeconds);
    size_t Pending() const { return _items.size(); }
    double Now() const { return _now; }

private:
    struct Item {
        double due;
        Handle handle;
        std::function<void()> action;
    };
    Application* _app = nullptr;
    EventHandle _hook = 0;
    double _now = 0;
    Handle _next = 0;
    std::vector<Item> _items;
};

}  // namespace Velmora::Platform

#pragma once
// Work posted from any thread, run on the main thread at the end of a frame, in the
// order it was posted. An action posted while the queue drains runs next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace Velmora::Platform {

class MainThreadQueue {
public:
    void Post(std::function<void()> action);
    // Main thread only. Returns how many actions ran.
    size_t Drain();
    size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
    std::vector<std::function<void()>> _running;
};

}  // namespace Velmora::Platform

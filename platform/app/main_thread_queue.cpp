/*
 * Collects actions under a mutex and runs them in batches by swapping two vectors.
 */
#include "platform/app/main_thread_queue.h"

namespace Velmora::Platform {

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(action));
}

size_t MainThreadQueue::Drain() {
    {
        // The lock covers only the swap, so a running action can call Post without deadlocking on
        // the non-recursive mutex.
        std::lock_guard lock(_mutex);
        if (_queue.empty()) return 0;
        _running.swap(_queue);
    }
    const size_t n = _running.size();
    for (auto& action : _running) action();
    _running.clear();
    return n;
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

}  // namespace Velmora::Platform

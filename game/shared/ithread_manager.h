#pragma once
// Posts work from another thread (an SDK callback) to the main thread's queue.
#include <functional>

namespace Velmora::Game {

class IThreadManager {
public:
    virtual ~IThreadManager() = default;
    virtual void Enqueue(std::function<void()> action) = 0;
};

}  // namespace Velmora::Game

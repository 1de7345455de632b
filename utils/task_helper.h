#pragma once
#include <chrono>
#include <exception>
#include <future>

#include "utils/task_status.h"

namespace Velmora::Utils {

// Whether a finished job may be trusted. A cancelled job counts as successful: the SDK
// start-up callers treat "gave up waiting" like "nothing went wrong" and carry on.
// Only reads the status, so it is safe from any thread.
class TaskHelper {
public:
    TaskHelper() = delete;

    static constexpr bool IsSuccessful(TaskStatus status) {
        return status == TaskStatus::Completed || status == TaskStatus::Cancelled;
    }

    // A shared future has no cancelled state: it is successful once ready with a value,
    // and unsuccessful while pending or when it holds an exception. Never blocks.
    // (A plain std::future is not accepted: looking for its exception would consume it.)
    template <class T>
    static bool IsSuccessful(const std::shared_future<T>& task) {
        if (!task.valid() || task.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        try {
            task.get();
            return true;
        } catch (...) {
            return false;
        }
    }
};

}  // namespace Velmora::Utils

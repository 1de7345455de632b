/*
 * Fixes what counts as a successful task, both for a bare status and for a shared future. A
 * cancelled status passes, but a future passes only when it holds a value. The futures are driven
 * through their promises, so no threads or waiting are involved.
 */
#include "utils/task_helper.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace Velmora::Utils {
namespace {

TEST(TaskSuccess, CompletedOrCancelledCountsAsSuccessful) {
    const struct { TaskStatus status; bool successful; } cases[] = {
        {TaskStatus::Pending, false}, {TaskStatus::Completed, true},
        {TaskStatus::Faulted, false}, {TaskStatus::Cancelled, true},
    };
    for (const auto& c : cases) EXPECT_EQ(TaskHelper::IsSuccessful(c.status), c.successful) << static_cast<int>(c.status);
}

TEST(TaskSuccess, SharedFutureIsSuccessfulOnlyOnceItHoldsAValue) {
    // A default-constructed future has no shared state, so it can't be waited on or read.
    EXPECT_FALSE(TaskHelper::IsSuccessful(std::shared_future<int>{})) << "no task at all";

    std::promise<int> pending;
    const std::shared_future<int> waiting = pending.get_future().share();
    EXPECT_FALSE(TaskHelper::IsSuccessful(waiting)) << "still running";
    pending.set_value(3);
    EXPECT_TRUE(TaskHelper::IsSuccessful(waiting));
    EXPECT_TRUE(TaskHelper::IsSuccessful(waiting)) << "checking must not consume the result";

    std::promise<void> failing;
    const std::shared_future<void> faulted = failing.get_future().share();
    failing.set_exception(std::make_exception_ptr(std::runtime_error("dependency check failed")));
    EXPECT_FALSE(TaskHelper::IsSuccessful(faulted));

    // Declared outside the block to outlive its promise, whose destruction without a result stores
    // a broken_promise error.
    std::shared_future<void> abandoned;
    {
        std::promise<void> dropped;
        abandoned = dropped.get_future().share();
    }
    EXPECT_FALSE(TaskHelper::IsSuccessful(abandoned)) << "a broken promise is a fault";
}

}  // namespace
}  // namespace Velmora::Utils

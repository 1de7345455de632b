#pragma once

namespace Velmora::Utils {

// Where an asynchronous job (an outside SDK's start-up check, say) stands. Completed,
// Faulted and Cancelled are final; Pending covers created, queued and running.
enum class TaskStatus { Pending = 0, Completed = 1, Faulted = 2, Cancelled = 3 };

}  // namespace Velmora::Utils

#pragma once
// Counts heap allocations of a benchmark program through a replaced global operator new,
// so a benchmark can show that its steady state allocates nothing. Include it in exactly
// one file of a program (each bench file is its own program).
#include <atomic>
#include <cstdlib>
#include <new>

namespace Bench {
inline std::atomic<long long> allocationCount{0};
inline long long AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }
}  // namespace Bench

// The replaced operators pair malloc with free; GCC cannot see through the replacement
// once they are inlined and reports a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    Bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

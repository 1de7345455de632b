#pragma once
// Walks a list of scene objects (a game object's components or children) while the calls
// it makes may change that list: each object still alive when its turn comes is visited;
// objects added during the walk are not (they catch up on their own), objects removed or
// destroyed are skipped. The same rule `Event<>` keeps for its handlers. The walk reads a
// snapshot of Refs kept on one reused stack, so a steady walk allocates nothing.
#include "platform/scene/ref.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Velmora::Platform {

namespace Detail {
// Shared by nested walks: each uses the part above where the stack stood when it began.
inline std::vector<Ref<Object>>& SnapshotStack() {
    thread_local std::vector<Ref<Object>> stack;
    return stack;
}
}  // namespace Detail

template <typename T, typename Fn>
void ForEachStillAlive(const std::vector<std::unique_ptr<T>>& list, Fn&& fn) {
    std::vector<Ref<Object>>& stack = Detail::SnapshotStack();
    const size_t base = stack.size();
    struct Unwind {
        std::vector<Ref<Object>>& stack;
        size_t base;
        ~Unwind() { stack.resize(base); }
    } unwind{stack, base};
    for (const auto& item : list) stack.emplace_back(static_cast<Object*>(item.get()));
    const size_t end = stack.size();
    for (size_t i = base; i < end; ++i)
        if (Object* o = stack[i].Get()) fn(static_cast<T&>(*o));
}

}  // namespace Velmora::Platform

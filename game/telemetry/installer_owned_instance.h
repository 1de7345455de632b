#pragma once
// Binds an instance that an installer made itself (so that it can route a signal to that
// very object) under the given interfaces, eager, and hands its ownership to the container.
#include "platform/di/container.h"

#include <memory>

namespace Velmora::Game {

template <typename T, typename Interface, typename... Interfaces>
T& BindInstallerOwnedInstance(Platform::Container& container, std::unique_ptr<T> instance) {
    T& bound = *instance;
    // Shared so the factory stays copyable; the container calls it once (single, eager).
    auto holder = std::make_shared<std::unique_ptr<T>>(std::move(instance));
    container.BindInterfacesTo<T, Interface, Interfaces...>()
        .FromFactory([holder](Platform::Container&) { return std::move(*holder); })
        .AsSingle()
        .NonLazy();
    return bound;
}

}  // namespace Velmora::Game

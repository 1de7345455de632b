#pragma once
// The main-thread dispatcher: queued actions run during a later frame, in queue order.
#include "game/shared/ithread_manager.h"
#include "platform/app/main_thread_queue.h"
#include "platform/di/container.h"

namespace Velmora::Game {

class ThreadManager final : public IThreadManager {
public:
    explicit ThreadManager(Platform::Container& container)
        : _queue(container.Resolve<Platform::MainThreadQueue>()) {}
    void Enqueue(std::function<void()> action) override { _queue.Post(std::move(action)); }

private:
    Platform::MainThreadQueue& _queue;  // the application's; outlives every service
};

class ThreadManagerInstaller {
public:
    static void InstallBindings(Platform::Container& container) {
        container.BindInterfacesAndSelfTo<ThreadManager, IThreadManager>().AsSingle().NonLazy();
    }
};

}  // namespace Velmora::Game

#pragma once
// The running game: clock, random source, main-thread queue, scenes, and the frame
// loop that drives them. Facilities plug their work into the frame's stages:
//   input -> update (components, then Update stage) -> late update -> tweens ->
//   fixed steps (each: fixed services, components, physics, triggers) ->
//   end of frame (deferred destroys and scene loads, then the main-thread queue).
// Front ends call Frame() with real elapsed time; tests and the headless runner
// advance simulated time exactly with Step()/Advance().
#include "platform/app/clock.h"
#include "platform/app/main_thread_queue.h"
#include "platform/app/random.h"
#include "platform/scene/event.h"
#include "platform/scene/scene_system.h"

#include <cstdint>
#include <typeindex>
#include <unordered_map>

namespace Velmora::Platform {

enum class FrameStage { Input, Update, LateUpdate, Tweens, FixedServices, FixedPhysics, FixedTriggers, EndOfFrame };

class Application {
public:
    explicit Application(uint64_t seed = 1);
    ~Application();  // shuts down first when Shutdown has not run
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Clock& GetClock() { return _clock; }
    Random& GetRandom() { return _random; }
    MainThreadQueue& GetMainThreadQueue() { return _mainThread; }
    SceneSystem& Scenes() { return _scenes; }

    // Work of a facility at one stage of every frame (or fixed step), in the order added.
    Event<>& Stage(FrameStage stage) { return _stages[static_cast<int>(stage)]; }

    // One frame of `realDelta` seconds.
    void Frame(double realDelta);
    // Frames of `frameDelta` until `seconds` of real time have passed (the last frame
    // is shortened to land exactly).
    void Advance(double seconds, double frameDelta = 1.0 / 60.0);
    // One frame of exactly one fixed step.
    void Step() { Frame(Clock::FixedStep); }

    // The facilities plugged into this application (tweens, physics, animators, ...),
    // one per type, so components can reach the one their scene runs under.
    template <typename T>
    void Provide(T* facility) {
        if (facility)
            _facilities[std::type_index(typeid(T))] = facility;
        else
            _facilities.erase(std::type_index(typeid(T)));
    }
    template <typename T>
    T* Find() const {
        auto it = _facilities.find(std::type_index(typeid(T)));
        return it == _facilities.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The orderly end: the scenes go (the keep-alive scene last) while every facility can
    // still be found, then the facilities leave. Running it again does nothing. Owners of
    // facilities call it before destroying them.
    void Shutdown();
    bool IsShutDown() const { return _shutDown; }

    bool QuitRequested() const { return _quit; }
    void Quit() { _quit = true; }

private:
    Clock _clock;
    Random _random;
    MainThreadQueue _mainThread;
    SceneSystem _scenes;
    Event<> _stages[8];
    std::unordered_map<std::type_index, void*> _facilities;
    bool _quit = false;
    bool _shutDown = false;
};

}  // namespace Velmora::Platform

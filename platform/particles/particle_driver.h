#pragma once
// Advances every enabled particle emitter of an application once a frame, at the update
// stage, by the game clock's scaled delta: a paused game (time scale 0) freezes its
// effects. Emitters join the driver of their scene system when enabled and leave when
// disabled or destroyed; without a driver they move only through Simulate.
#include "platform/scene/event.h"

#include <vector>

namespace Velmora::Platform {

class Application;
class ParticleEmitter;
class SceneSystem;

class ParticleDriver {
public:
    explicit ParticleDriver(Application& app);
    ~ParticleDriver();
    ParticleDriver(const ParticleDriver&) = delete;
    ParticleDriver& operator=(const ParticleDriver&) = delete;

    static ParticleDriver* For(const SceneSystem& scenes);

    void Add(ParticleEmitter& emitter);
    void Remove(ParticleEmitter& emitter);
    int Count() const;
    // Every emitter the driver serves, for the renderer (entries may be null mid-tick).
    const std::vector<ParticleEmitter*>& Emitters() const { return _emitters; }
    // Advances every emitter by dt (the stage's work; tests and benchmarks call it directly).
    void Tick(float deltaTime);

private:
    Application& _app;
    EventHandle _stageHandle = 0;
    std::vector<ParticleEmitter*> _emitters;  // null: left during a tick, compacted after it
    bool _ticking = false;
};

}  // namespace Velmora::Platform

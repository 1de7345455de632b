/*
 * Keeps a list of raw emitter pointers and advances them from one callback on the update stage.
 * Each listed emitter points back at its driver, and Add and Remove change both sides together, so
 * either may be destroyed first. While a tick runs, the list only grows or gets null slots.
 */
#include "platform/particles/particle_driver.h"

#include "platform/app/application.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/scene_system.h"

#include <algorithm>
#include <stdexcept>

namespace Velmora::Platform {

ParticleDriver::ParticleDriver(Application& app) : _app(app) {
    if (app.Find<ParticleDriver>()) throw std::logic_error("This application already has a particle driver");
    app.Provide(this);
    _emitters.reserve(64);
    // The callback captures this, so the destructor has to take it off the stage.
    _stageHandle = app.Stage(FrameStage::Update).Add([this] { Tick(_app.GetClock().DeltaTime()); });
}

ParticleDriver::~ParticleDriver() {
    _app.Stage(FrameStage::Update).Remove(_stageHandle);
    // An emitter that outlives the driver would otherwise call Remove on freed memory from its own
    // destructor.
    for (ParticleEmitter* e : _emitters)
        if (e) e->_driver = nullptr;
    if (_app.Find<ParticleDriver>() == this) _app.Provide<ParticleDriver>(nullptr);
}

ParticleDriver* ParticleDriver::For(const SceneSystem& scenes) {
    return scenes.App() ? scenes.App()->Find<ParticleDriver>() : nullptr;
}

void ParticleDriver::Add(ParticleEmitter& emitter) {
    if (emitter._driver == this) return;
    emitter._driver = this;
    _emitters.push_back(&emitter);
}

void ParticleDriver::Remove(ParticleEmitter& emitter) {
    if (emitter._driver != this) return;
    emitter._driver = nullptr;
    auto it = std::find(_emitters.begin(), _emitters.end(), &emitter);
    if (it == _emitters.end()) return;
    // Erasing here would shift later emitters under the loop index in Tick, which would then skip
    // one and read past the end.
    if (_ticking)
        *it = nullptr;
    else
        _emitters.erase(it);
}

int ParticleDriver::Count() const {
    return static_cast<int>(std::count_if(_emitters.begin(), _emitters.end(), [](ParticleEmitter* e) { return e; }));
}

void ParticleDriver::Tick(float deltaTime) {
    _ticking = true;
    // Emitters enabled during the tick join now and move from the next one.
    const size_t count = _emitters.size();
    for (size_t i = 0; i < count; ++i)
        if (ParticleEmitter* e = _emitters[i]) e->Simulate(deltaTime);
    _ticking = false;
    std::erase(_emitters, nullptr);
}

}  // namespace Velmora::Platform

#pragma once
// A scene mediator that hears the finger: down, every frame while down, and up.
// The handlers are virtual, so a derived mediator's overrides are what run.
#include "core/base_scene_mediator.h"
#include "platform/di/container.h"
#include "platform/input/finger.h"
#include "platform/scene/event.h"

namespace Velmora::Platform {
class FingerInput;
}

namespace Velmora::Game {

class BaseGameSceneMediator : public Core::BaseSceneMediator {
public:
    void Initialize() override;
    void Dispose() override;

    virtual void OnFingerDown(const Platform::Finger& finger);
    virtual void OnFingerUpdate(const Platform::Finger& finger);
    virtual void OnFingerUp(const Platform::Finger& finger);

protected:
    explicit BaseGameSceneMediator(Platform::Container& container);

private:
    Platform::FingerInput* _input;  // the application's; outlives every scene
    Platform::EventHandle _down = 0, _update = 0, _up = 0;
};

}  // namespace Velmora::Game

#pragma once
// A scene root that knows the scene's main camera.
#include "core/base_scene.h"
#include "platform/camera/camera.h"

namespace Velmora::Game {

class BaseGameScene : public Core::BaseScene {
public:
    void Inject(Platform::Container& container) {
        BaseScene::Inject(container);
        _mainCamera = &container.Resolve<Platform::Camera>("MainCamera");
    }
    Platform::Camera& MainCamera() const { return *_mainCamera; }

private:
    Platform::Camera* _mainCamera = nullptr;  // an object of this scene
};

}  // namespace Velmora::Game

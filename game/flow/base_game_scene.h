#pragma once
// A scene root that knows the scene's main camera.
#include "core/base_scene.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"

namespace Velmora::Game {

class BaseGameScene : public Core::BaseScene {
public:
    void Inject(Platform::Container& container) {
        BaseScene::Inject(container);
        _mainCamera = &container.Resolve<Platform::Camera>("MainCamera");
        // The camera's screen conversions follow the front end's screen.
        if (auto* screen = container.TryResolve<Platform::Screen>()) _mainCamera->SetScreen(screen);
    }
    Platform::Camera& MainCamera() const { return *_mainCamera; }

private:
    Platform::Camera* _mainCamera = nullptr;  // an object of this scene
};

}  // namespace Velmora::Game

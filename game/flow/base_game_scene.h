#pragma once
// A scene root that knows the scene's main camera.
#include "core/base_scene.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

#include <stdexcept>

namespace Velmora::Game {

class BaseGameScene : public Core::BaseScene {
public:
    void Inject(Platform::Container& container) {
        BaseScene::Inject(container);
        Platform::Camera& camera = container.Resolve<Platform::Camera>("MainCamera");
        _mainCamera = &camera;
        // The camera's screen conversions follow the front end's screen.
        if (auto* screen = container.TryResolve<Platform::Screen>()) camera.SetScreen(screen);
    }
    // A camera destroyed while the scene root still runs is an error naming the scene.
    Platform::Camera& MainCamera() const {
        if (Platform::Camera* camera = _mainCamera.Get()) return *camera;
        throw std::logic_error("Scene root on '" + GetGameObject().Name() + "': its main camera " +
                               (_mainCamera.IsUnset() ? "was never injected" : "is destroyed"));
    }

private:
    Platform::Ref<Platform::Camera> _mainCamera;  // an object of this scene beside the root
};

}  // namespace Velmora::Game

#pragma once
// Fired by the scene manager after every scene unload.
#include "platform/scene/scene.h"

namespace Velmora::Game {

struct SceneUnloadSignal {
    explicit SceneUnloadSignal(Platform::Scene& scene) : Scene(&scene) {}
    Platform::Scene* const Scene;
};

}  // namespace Velmora::Game

#pragma once
// Fired by the scene manager after every scene load.
#include "platform/scene/scene_system.h"

namespace Velmora::Game {

struct SceneLoadSignal {
    SceneLoadSignal(Platform::Scene& scene, Platform::LoadSceneMode mode) : Scene(&scene), Mode(mode) {}
    Platform::Scene* const Scene;
    const Platform::LoadSceneMode Mode;
};

}  // namespace Velmora::Game

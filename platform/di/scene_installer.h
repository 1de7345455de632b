#pragma once
// A component of a scene's template that adds the scene's bindings to the scene's
// container before anything in the scene is injected or wakes.
#include "platform/scene/component.h"

namespace Velmora::Platform {

class Container;

class SceneInstaller : public Component {
public:
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace Velmora::Platform

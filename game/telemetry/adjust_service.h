#pragma once
// The attribution SDK's service: when the container starts it places the SDK's scene
// object (template "Adjust", kept alive across scene loads), which starts the SDK with the
// values set on it; the service is then ready at once.
#include "core/base_service.h"
#include "platform/di/lifecycle.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/scene/scene_system.h"

namespace Velmora::Game {

class AdjustService final : public Core::BaseService, public Platform::IInitializable {
public:
    static constexpr const char* SdkObjectPath = "Adjust";

    void Inject(const Platform::Container& container);
    void Initialize() override;

private:
    // Both bound in the application container, which outlives every service.
    Platform::PrefabInstantiator* _instantiator = nullptr;
    Platform::SceneSystem* _scenes = nullptr;
};

}  // namespace Velmora::Game

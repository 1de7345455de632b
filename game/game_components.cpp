/*
 * Fills a component registry with the platform's UI, camera and mesh components, each under a
 * string equal to its class name, then passes the same registry on to RegisterFlowComponents.
 * Templates name components by these strings, so changing one breaks the templates that use it.
 */
#include "game/game_components.h"

#include "game/flow/flow_components.h"
#include "platform/camera/camera.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

void RegisterGameComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Platform::Canvas>("Canvas");
    registry.Register<Platform::Image>("Image");
    registry.Register<Platform::RectTransform>("RectTransform");
    registry.Register<Platform::TextLabel>("TextLabel");
    registry.Register<Platform::Button>("Button");
    registry.Register<Platform::Camera>("Camera");
    registry.Register<Platform::MeshRenderer>("MeshRenderer");
    RegisterFlowComponents(registry);
}

}  // namespace Velmora::Game

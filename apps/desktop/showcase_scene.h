#pragma once
// A small scene that shows what the renderer draws — a lane of primitives on a ground
// plane with shadows, a world label, and a canvas with images, fills and rich text —
// for checking the renderer before the levels have content, and for its tests.
namespace Velmora::Platform {
class Scene;
}

namespace Velmora::Apps {

struct ShowcaseOptions {
    bool withCamera = true;  // false: use the camera the game already has
    bool withUi = true;
};

void BuildShowcaseScene(Platform::Scene& scene, const ShowcaseOptions& options = {});

}  // namespace Velmora::Apps

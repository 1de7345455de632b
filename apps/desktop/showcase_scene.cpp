/*
 * Fills a scene with fixed sample content: first an optional camera, then a lane of primitive
 * meshes with a world-space label, then an optional canvas. Mesh and UiElement create and place
 * one object each and return it, so the builder can add components or hang children on it. Nothing
 * is kept here after the call; the objects are created in the scene or under a parent already in
 * it.
 */
#include "apps/desktop/showcase_scene.h"

#include "platform/camera/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace Velmora::Apps {

using namespace Platform;

namespace {
GameObject& Mesh(Scene& scene, const char* name, PrimitiveMesh mesh, Color color, Vector3 position, Vector3 scale,
                 Vector3 euler = {0, 0, 0}) {
    GameObject& go = GameObject::Create(scene, name);
    go.GetTransform().SetLocalPosition(position);
    go.GetTransform().SetLocalScale(scale);
    go.GetTransform().SetLocalEulerAngles(euler);
    go.AddComponent<MeshRenderer>(mesh, color);
    return go;
}

// Anchors are fractions of the parent, with y up: {0.5, 1} is the middle of the top edge and {0.5,
// 0} the middle of the bottom one. The position is an offset from there, so elements at the top
// use a negative y to come down into view.
GameObject& UiElement(Transform& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                      Vector2 size) {
    GameObject& go = GameObject::Create(parent, name);
    auto& rect = go.AddComponent<RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return go;
}
}  // namespace

void BuildShowcaseScene(Scene& scene, const ShowcaseOptions& options) {
    if (options.withCamera) {
        GameObject& cam = GameObject::Create(scene, "MainCamera");
        cam.SetTag("MainCamera");
        // Looking along +z and pitched 30 degrees down from a height of 9, the middle of the view
        // meets the ground 9 / tan 30 = 15.6 units ahead, near z 4.6, between the runner at 0 and
        // the gate at 7.
        cam.GetTransform().SetLocalPosition({0, 9, -11});
        cam.GetTransform().SetLocalEulerAngles({30, 0, 0});
        cam.AddComponent<Camera>();
    }
    Mesh(scene, "Ground", PrimitiveMesh::Plane, {0.55f, 0.82f, 0.45f, 1}, {0, 0, 10}, {3, 1, 4});
    Mesh(scene, "Track", PrimitiveMesh::Box, {0.96f, 0.93f, 0.86f, 1}, {0, 0.1f, 10}, {4, 0.2f, 40});
    const Color palette[] = {{0.98f, 0.36f, 0.36f, 1}, {0.30f, 0.62f, 0.98f, 1}, {1.0f, 0.78f, 0.20f, 1},
                             {0.58f, 0.40f, 0.92f, 1}, {0.25f, 0.80f, 0.62f, 1}};
    // Shapes repeat every 4 steps, colours every 5 and sides every 2. Boxes and cylinders
    // therefore stay at x -1.1 and spheres and capsules at 1.1, while the second box (i = 4) takes
    // the fifth colour instead of the first. The row runs from z 2.0 to 2.0 + 7 * 2.2 = 17.4.
    for (int i = 0; i < 8; ++i) {
        const float z = 2.0f + static_cast<float>(i) * 2.2f;
        const Color& c = palette[i % 5];
        const float x = (i % 2 == 0) ? -1.1f : 1.1f;
        switch (i % 4) {
            case 0: Mesh(scene, "Box", PrimitiveMesh::Box, c, {x, 0.7f, z}, {1, 1, 1}, {0, 25, 0}); break;
            case 1: Mesh(scene, "Sphere", PrimitiveMesh::Sphere, c, {x, 1.0f, z}, {1, 1, 1}); break;
            case 2: Mesh(scene, "Cylinder", PrimitiveMesh::Cylinder, c, {x, 0.7f, z}, {0.8f, 0.25f, 0.8f}); break;
            // Turned 90 degrees about z, the capsule lies across the lane.
            default: Mesh(scene, "Capsule", PrimitiveMesh::Capsule, c, {x, 0.7f, z}, {0.6f, 0.3f, 0.6f}, {0, 0, 90}); break;
        }
    }
    // The runner: a capsule body with a sphere head, floating a little to show its shadow.
    Mesh(scene, "Runner", PrimitiveMesh::Capsule, {1.0f, 0.55f, 0.20f, 1}, {0, 1.3f, 0}, {0.8f, 0.5f, 0.8f});
    // The alpha of 0.45 makes this the one translucent mesh in the scene, with part of the row
    // behind it to show through.
    Mesh(scene, "Gate", PrimitiveMesh::Quad, {0.30f, 0.85f, 1.0f, 0.45f}, {0, 1.5f, 7}, {3.6f, 2.4f, 1});
    GameObject& label = GameObject::Create(scene, "GateLabel");
    label.GetTransform().SetLocalPosition({0, 3.2f, 7});
    auto& world = label.AddComponent<TextLabel>();
    world.SetSpace(TextSpace::World);
    world.SetText("x2");
    world.SetFontSize(10);

    // The world label above is part of the lane, so it is there even without the canvas.
    if (!options.withUi) return;
    GameObject& canvasObject = GameObject::Create(scene, "ShowcaseCanvas");
    canvasObject.AddComponent<RectTransform>();
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(5);
    Transform& root = canvasObject.GetTransform();

    GameObject& bar = UiElement(root, "Bar", {0.5f, 1}, {0.5f, 1}, {0, -140}, {700, 56});
    bar.AddComponent<Image>().SetColor({0.15f, 0.18f, 0.30f, 0.55f});
    // The anchors span the whole bar, so the size is relative to it: -12 is a margin, not a width.
    // The fill is a child of the bar and moves with it.
    GameObject& fill = UiElement(bar.GetTransform(), "Fill", {0, 0}, {1, 1}, {0, 0}, {-12, -12});
    auto& fillImage = fill.AddComponent<Image>();
    fillImage.SetColor({0.35f, 0.90f, 0.45f, 1});
    // No fill method is chosen, so this one shows the image's default, unlike the radial ring
    // below.
    fillImage.SetFillAmount(0.65f);

    GameObject& ring = UiElement(root, "Timer", {1, 1}, {1, 1}, {-110, -300}, {140, 140});
    auto& ringImage = ring.AddComponent<Image>();
    ringImage.SetColor({1.0f, 0.80f, 0.20f, 1});
    ringImage.SetFillMethod(FillMethod::Radial360);
    ringImage.SetFillOrigin(2);
    ringImage.SetFillAmount(0.7f);

    GameObject& title = UiElement(root, "Level", {0.5f, 1}, {0.5f, 1}, {0, -260}, {900, 120});
    auto& text = title.AddComponent<TextLabel>();
    // The tags are nested on purpose: the second line drops from 80 to 44, the colour covers only
    // the number, and the sprite sits inside the smaller size.
    text.SetText("LEVEL 3\n<size=44><color=#FFD23F>125</color> <sprite name=\"coin\"></size>");
    text.SetFontSize(80);

    GameObject& button = UiElement(root, "Play", {0.5f, 0}, {0.5f, 0}, {0, 260}, {560, 150});
    button.AddComponent<Image>().SetColor({1.0f, 0.42f, 0.38f, 1});
    // Stretched over the button with no margin, so the caption follows any change to the button's
    // size.
    GameObject& caption = UiElement(button.GetTransform(), "Caption", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    caption.AddComponent<TextLabel>().SetText("TAP TO PLAY");
}

}  // namespace Velmora::Apps

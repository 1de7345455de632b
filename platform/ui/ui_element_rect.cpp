/*
 * Works out where a UI element sits by going up its parent chain. An object without a rect
 * transform asks for its parent's rect first, recursing until it meets one that has a rect
 * transform, a root canvas or no parent, then offsets that rect's centre by its own local position
 * in canvas units. The unit scale comes from a second walk up the same chain, and nothing is kept
 * between calls.
 */
#include "platform/ui/ui_element_rect.h"

#include "platform/camera/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <cmath>

namespace Velmora::Platform {

namespace {

const Canvas* RootCanvas(const GameObject& object) {
    const Canvas* root = nullptr;
    // Goes on past the first canvas found, so with nested canvases the outermost one wins.
    for (const GameObject* o = &object; o; o = o->ParentObject())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace

float UiUnitScale(const GameObject& object, const Screen& screen) {
    const Canvas* root = RootCanvas(object);
    const float k = root ? root->ScaleFactor(screen) : 1.0f;
    float s = 1;
    // Without a canvas, root is null and so is the first object's canvas: the loop stops at once
    // and the scale is 1.
    for (const GameObject* o = &object; o && o->GetComponent<Canvas>() != root; o = o->ParentObject())
        s *= std::fabs(o->GetTransform().LocalScale().y);
    return k * s;
}

Rect UiElementRect(const GameObject& object, const Screen& screen) {
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) return rect->ScreenRect(screen);
    const GameObject* parent = object.ParentObject();
    const Rect whole{0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    if (object.GetComponent<Canvas>() && (!parent || !RootCanvas(*parent))) return whole;
    const Rect outer = parent ? UiElementRect(*parent, screen) : whole;
    const float k = UiUnitScale(object, screen);
    const Vector3 p = object.GetTransform().LocalPosition();
    const Vector2 c = outer.Center() + Vector2{p.x, p.y} * k;
    // The local position moves the centre; with k = 2 the rect is 200 pixels a side and starts 100
    // before the centre on both axes.
    return {c.x - 50 * k, c.y - 50 * k, 100 * k, 100 * k};
}

}  // namespace Velmora::Platform

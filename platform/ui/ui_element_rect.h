#pragma once
// Where a UI element sits on screen: the one rule the renderer draws by and the hit test
// tests by, so that a finger lands exactly where the element is drawn. An element with a
// RectTransform takes its rect from it; one without sits like a new one would, 100 × 100
// canvas units at the centre of its parent; a canvas at the root of the UI (no canvas
// above it) covers the whole screen — the popup canvas's dimmed background, for one.
#include "platform/camera/rect.h"

namespace Velmora::Platform {

class GameObject;
class Screen;

Rect UiElementRect(const GameObject& object, const Screen& screen);
// Screen pixels per canvas unit at this object: the root canvas's scale times the local
// scales of the objects below it.
float UiUnitScale(const GameObject& object, const Screen& screen);

}  // namespace Velmora::Platform

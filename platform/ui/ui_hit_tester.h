#pragma once
// Which UI element a screen point lands on: the top-most active interactive element
// under it — a Button that is interactable, or an Image that is a raycast target —
// on an enabled canvas. Canvases with a higher sorting order are on top; within a
// canvas, later elements in hierarchy order draw over earlier ones. An element's rect is
// the one it is drawn in (UiElementRect), rect transform or not. Finger input asks
// it once per finger, at down, whether the finger began over the UI.
#include "platform/math/math.h"
#include "platform/scene/event.h"

namespace Velmora::Platform {

class Button;
class Component;
class GameObject;
class SceneSystem;
class Screen;

class UiHitTester {
public:
    // Both outlive the tester (they belong to the application).
    UiHitTester(const SceneSystem& scenes, const Screen& screen) : _scenes(scenes), _screen(screen) {}

    struct Hit {
        Component* element = nullptr;  // the Button or Image hit, or nullptr
        Button* button = nullptr;      // the interactable button it belongs to, if any
        int sortingOrder = 0;
        int order = -1;                // hierarchy position, for ties
    };
    Hit Raycast(const Vector2& screenPoint) const;
    bool IsOverUi(const Vector2& screenPoint) const { return Raycast(screenPoint).element != nullptr; }
    // Clicks the button under the point (the desktop front end's taps); false when none.
    bool ClickAt(const Vector2& screenPoint) const;

    // Raised when ClickAt is about to press a button, just before its click handlers run
    // (sound, haptics: the tap comes before what the press opens).
    mutable Event<> ButtonClicked;

private:
    const SceneSystem& _scenes;
    const Screen& _screen;
};

}  // namespace Velmora::Platform

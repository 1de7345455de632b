#pragma once
// The order the UI stacks in, shared by the hit test and the renderer so that what is
// drawn on top is what a finger lands on: every active object of the loaded scenes in
// hierarchy order, each with the canvas it sits on — whether that canvas is enabled, and
// its sorting order (higher on top). Within one sorting order later objects are on top.
#include "platform/scene/game_object.h"
#include "platform/scene/scene_system.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"

namespace Velmora::Platform {

struct UiPlace {
    bool canvasEnabled = false;
    int sortingOrder = 0;
    int order = 0;  // position in hierarchy order over all loaded scenes

    // Whether this place draws over `other`.
    bool IsAbove(const UiPlace& other) const {
        return sortingOrder != other.sortingOrder ? sortingOrder > other.sortingOrder : order > other.order;
    }
};

namespace Detail {
template <typename Visit>
void VisitUiObject(GameObject& object, UiPlace place, int& order, Visit& visit) {
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        place.canvasEnabled = canvas->Enabled();
        place.sortingOrder = canvas->SortingOrder();
    }
    place.order = order++;
    visit(object, place);
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) VisitUiObject(t.GetChild(i).GetGameObject(), place, order, visit);
}
}  // namespace Detail

// Calls visit(GameObject&, const UiPlace&) for every active object, in hierarchy order.
template <typename Visit>
void ForEachUiObject(const SceneSystem& scenes, Visit&& visit) {
    int order = 0;
    for (Scene* scene : scenes.LoadedScenes())
        for (int i = 0; i < scene->RootCount(); ++i) Detail::VisitUiObject(scene->GetRoot(i), UiPlace{}, order, visit);
}

}  // namespace Velmora::Platform

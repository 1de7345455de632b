#include "platform/ui/ui_hit_tester.h"

#include "platform/scene/scene_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Velmora::Platform {

void UiHitTester::Visit(GameObject& object, bool canvasEnabled, int sortingOrder, const Vector2& point, int& order,
                        Hit& best) const {
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        canvasEnabled = canvas->Enabled();
        sortingOrder = canvas->SortingOrder();
    }
    const int here = order++;
    if (canvasEnabled) {
        const RectTransform* rect = object.GetComponent<RectTransform>();
        Button* button = object.GetComponent<Button>();
        const Image* image = object.GetComponent<Image>();
        const bool buttonTarget = button && button->Enabled() && button->Interactable();
        const bool imageTarget = image && image->Enabled() && image->RaycastTarget();
        if (rect && (buttonTarget || imageTarget) && rect->ContainsScreenPoint(_screen, point)) {
            const bool onTop = !best.element || sortingOrder > best.sortingOrder ||
                               (sortingOrder == best.sortingOrder && here > best.order);
            if (onTop) {
                best.element = buttonTarget ? static_cast<Component*>(button) : const_cast<Image*>(image);
                // An image inside a button (its face or label background) presses the button.
                best.button = nullptr;
                for (GameObject* o = &object; o; o = o->ParentObject())
                    if (Button* b = o->GetComponent<Button>(); b && b->Enabled()) {
                        best.button = b->Interactable() ? b : nullptr;
                        break;
                    }
                best.sortingOrder = sortingOrder;
                best.order = here;
            }
        }
    }
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) Visit(t.GetChild(i).GetGameObject(), canvasEnabled, sortingOrder, point, order, best);
}

UiHitTester::Hit UiHitTester::Raycast(const Vector2& point) const {
    Hit best;
    int order = 0;
    for (Scene* scene : _scenes.LoadedScenes())
        for (int i = 0; i < scene->RootCount(); ++i) Visit(scene->GetRoot(i), false, 0, point, order, best);
    return best;
}

bool UiHitTester::ClickAt(const Vector2& point) const {
    const Hit hit = Raycast(point);
    return hit.button && hit.button->Click();
}

}  // namespace Velmora::Platform

#include "platform/ui/ui_hit_tester.h"

#include "platform/scene/scene_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_element_rect.h"
#include "platform/ui/ui_order.h"

namespace Velmora::Platform {

UiHitTester::Hit UiHitTester::Raycast(const Vector2& point) const {
    Hit best;
    UiPlace bestPlace;
    ForEachUiObject(_scenes, [&](GameObject& object, const UiPlace& place) {
        if (!place.canvasEnabled) return;
        Button* button = object.GetComponent<Button>();
        const Image* image = object.GetComponent<Image>();
        const bool buttonTarget = button && button->Enabled() && button->Interactable();
        const bool imageTarget = image && image->Enabled() && image->RaycastTarget();
        // The rect the renderer draws it in, rect transform or not.
        if (!(buttonTarget || imageTarget) || !UiElementRect(object, _screen).Contains(point)) return;
        if (best.element && !place.IsAbove(bestPlace)) return;
        best.element = buttonTarget ? static_cast<Component*>(button) : const_cast<Image*>(image);
        // An image inside a button (its face or label background) presses the button.
        best.button = nullptr;
        for (GameObject* o = &object; o; o = o->ParentObject())
            if (Button* b = o->GetComponent<Button>(); b && b->Enabled()) {
                best.button = b->Interactable() ? b : nullptr;
                break;
            }
        best.sortingOrder = place.sortingOrder;
        best.order = place.order;
        bestPlace = place;
    });
    return best;
}

bool UiHitTester::ClickAt(const Vector2& point) const {
    const Hit hit = Raycast(point);
    Button* button = hit.button;
    if (!button || !button->Interactable() || !button->IsActiveAndEnabled()) return false;
    // Before the press, so the tap is heard before whatever the press opens.
    ButtonClicked.Invoke();
    return button->Click();
}

}  // namespace Velmora::Platform

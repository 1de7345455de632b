/*
 * A press fires the click event and reports whether it did, while hit-testing is separate and does
 * not check the interactable flag.
 */
#include "platform/ui/button.h"

#include "platform/scene/game_object.h"
#include "platform/ui/ui_element_rect.h"

namespace Velmora::Platform {

bool Button::Click() {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    OnClick.Invoke();
    return true;
}

bool Button::HitTest(const Screen& screen, const Vector2& point) const {
    return UiElementRect(GetGameObject(), screen).Contains(point);
}

}  // namespace Velmora::Platform

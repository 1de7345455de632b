#include "platform/ui/button.h"

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace Velmora::Platform {

bool Button::Click() {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    OnClick.Invoke();
    return true;
}

bool Button::HitTest(const Screen& screen, const Vector2& point) const {
    const RectTransform* rect = GetComponent<RectTransform>();
    return rect && rect->ContainsScreenPoint(screen, point);
}

}  // namespace Velmora::Platform

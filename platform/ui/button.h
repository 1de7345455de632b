#pragma once
// A pressable UI element: its rect (the RectTransform on the same object) takes the
// touch; OnClick runs when it is pressed while interactable, active and enabled.
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class Screen;

class Button final : public Component {
public:
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<Button>& f);

    Event<> OnClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }

    // Presses the button (front ends after a tap, tests); returns whether it clicked.
    bool Click();
    bool HitTest(const Screen& screen, const Vector2& point) const;

private:
    bool _interactable = true;
};

}  // namespace Velmora::Platform

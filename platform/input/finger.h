#pragma once
// One finger on the screen as the game reads it. Positions are screen pixels from the
// bottom-left corner; the delta is the move since the previous frame.
#include "platform/math/math.h"

namespace Velmora::Platform {

struct Finger {
    int Index = 0;                 // the front end's touch id
    Vector2 ScreenPosition{0, 0};
    Vector2 LastScreenPosition{0, 0};  // at the previous frame
    Vector2 StartScreenPosition{0, 0};
    bool StartedOverGui = false;   // decided once, when the finger went down
    bool Down = false;             // went down this frame
    bool Up = false;               // came up this frame
    float Age = 0;                 // unscaled seconds since it went down
    float Dpi = 0;                 // of the screen, 0 when unknown

    Vector2 ScreenDelta() const { return ScreenPosition - LastScreenPosition; }
    // Resolution independent: the screen delta × (200 / dpi), or as is when dpi is unknown.
    Vector2 ScaledDelta() const { return Dpi > 0 ? ScreenDelta() * (200.0f / Dpi) : ScreenDelta(); }
};

}  // namespace Velmora::Platform

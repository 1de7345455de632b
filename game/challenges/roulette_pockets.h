#pragma once
// The roulette wheel's arithmetic: 16 pockets of 22.5 degrees, pocket n of colour n mod 2
// (the lens index), and the angle the ball's pivot turns to so that the ball stops over
// pocket n. Wheel templates lay their pockets out with PocketYawDegrees; a yaw is a turn
// about the wheel's up axis, so a point at yaw Y on radius r lies at (r cos Y, -r sin Y)
// in the wheel's (x, z).
#include <array>

#include "platform/math/math.h"

namespace Velmora::Game {

struct RoulettePockets {
    static constexpr int PocketCount = 16;
    static constexpr float PocketDegrees = 360.0f / PocketCount;
    // The wheel turns four times; the ball circles the other way four times and a bit more.
    static constexpr float WheelTurnDegrees = 1440.0f;
    static constexpr int BallBaseDegrees = 1454;
    // Where the ball comes to rest in its pivot's frame: down in the pocket ring.
    static inline const Platform::Vector3 BallRestPosition{3.9f, -0.25f, 0.0f};
    // The marketing roulette's four wheels land on c + 12, c + 10, c + 14 and c + 8.
    static constexpr std::array<int, 4> MarketingPocketOffsets{12, 10, 14, 8};

    static constexpr int ColourOf(int pocket) { return pocket % 2; }
    // One of the four pockets 8..15 of `colour`, `pick` in 0..3.
    static constexpr int PocketOf(int colour, int pick) { return colour + 8 + 2 * pick; }
    static constexpr int MarketingPocketOf(int colour, int wheel) {
        return colour + MarketingPocketOffsets[static_cast<size_t>(wheel)];
    }
    // A = 1454 + (n * 360) / 16 in integer division; the pivot turns to yaw -A.
    static constexpr int BallDegrees(int pocket) { return BallBaseDegrees + (pocket * 360) / PocketCount; }

    // The yaw, in the wheel's own frame and in [0, 360), of pocket n's centre: where the ball
    // stops for pocket n (to within half a degree, the integer division's rounding).
    static float PocketYawDegrees(int pocket);
    // The yaw in [0, 360) of a point given in the wheel's frame.
    static float YawOf(const Platform::Vector3& local);
    // The pocket whose 22.5 degrees hold `yawDegrees`.
    static int PocketAtYaw(float yawDegrees);
};

}  // namespace Velmora::Game

#pragma once
// One ball of the bowling contest. Thrown, it rolls (turning 360° a second about its own
// x axis) towards its aim point while the aim point itself drifts: a winning throw either
// hooks back into the pins or runs nearly straight, a losing one slides off to a side.
#include "platform/assets/fields.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Velmora::Platform {
class Container;
class Random;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class BowlingBallEntity : public Platform::Component {
public:
    static constexpr float RollDegreesPerSecond = 360.0f;
    static constexpr float RollDuration = 3.0f;
    // The throw's sequence lasts at least this long, whatever its tweens.
    static constexpr float MinimumThrowLength = 1.5f;

    // Where the sideways offset of a throw is drawn from, by outcome and by the throw's
    // kind k (0 or 1), and where the aim point goes while the ball rolls.
    struct OffsetRange {
        float min;
        float max;
        bool hooksBack;  // the aim point returns to where it was before the shift
    };
    static OffsetRange ThrowOffsetRange(bool isWin, int kind);
    // The aim point's x at the end of the roll, from its x before the shift.
    static float FinalAimX(float aimX, float offset, bool hooksBack) {
        return hooksBack ? aimX : aimX + 2.0f * offset;
    }

    static void Describe(Platform::Fields<BowlingBallEntity>& f);
    void Inject(Platform::Container& container);

    void ThrowBall(bool isWin);

    bool CanGo() const { return canGo; }
    Platform::Transform* Destination() const { return destination.Get(); }
    // The last throw's draw, for the contest's report and tests.
    float LastOffset() const { return _lastOffset; }

protected:
    void Update() override;

private:
    bool canGo = false;
    Platform::Ref<Platform::Transform> destination;
    float _lastOffset = 0;
    Platform::TweenSystem* _tweens = nullptr;  // the application's
    Platform::Random* _random = nullptr;       // the application's
};

}  // namespace Velmora::Game

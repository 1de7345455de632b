/*
 * Rolls a ball towards a destination that can itself move sideways during the roll, which bends
 * the ball's path. ThrowBall turns the wanted result into a random sideways offset, shifts the
 * destination by it and runs two tweens of equal length, one on the destination's x and one on the
 * ball. Update adds the spin while canGo is set.
 */
#include "game/challenges/bowling_ball_entity.h"

#include "platform/app/application.h"
#include "platform/app/random.h"
#include "platform/di/container.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_system.h"
#include "platform/tween/tween_system.h"

#include <stdexcept>

namespace Velmora::Game {

// Any kind other than 1 takes the second range. A win either starts up to 5 units wide and is
// flagged to hook back, or stays within 0.25 of the aim; a loss is 0.5 to 1 unit off, towards
// negative x for kind 1 and positive x otherwise.
BowlingBallEntity::OffsetRange BowlingBallEntity::ThrowOffsetRange(bool isWin, int kind) {
    if (isWin) return kind == 1 ? OffsetRange{-5.0f, 5.0f, true} : OffsetRange{-0.25f, 0.25f, false};
    return kind == 1 ? OffsetRange{-1.0f, -0.5f, false} : OffsetRange{0.5f, 1.0f, false};
}

void BowlingBallEntity::Describe(Platform::Fields<BowlingBallEntity>& f) {
    f.Field("canGo", &BowlingBallEntity::canGo);
    f.Field("destination", &BowlingBallEntity::destination);
}

void BowlingBallEntity::Inject(Platform::Container& container) {
    _tweens = &container.Resolve<Platform::TweenSystem>();
    _random = &container.Resolve<Platform::Random>();
}

void BowlingBallEntity::Update() {
    if (!canGo) return;
    Platform::Application* app = System().App();
    if (!app) return;
    // Scaled by the frame time, so the spin's speed does not depend on the frame rate.
    GetTransform().Rotate({RollDegreesPerSecond * app->GetClock().DeltaTime(), 0, 0}, Platform::Space::Self);
}

void BowlingBallEntity::ThrowBall(bool isWin) {
    if (!_tweens || !_random) throw std::logic_error("BowlingBallEntity on '" + GetGameObject().Name() + "' was not injected");
    Platform::Transform* aim = destination.Get();
    if (!aim) throw std::logic_error("BowlingBallEntity on '" + GetGameObject().Name() + "' has no destination");
    canGo = true;
    const int kind = _random->Range(0, 2);
    const OffsetRange range = ThrowOffsetRange(isWin, kind);
    const float offset = _random->Range(range.min, range.max);
    _lastOffset = offset;

    Platform::Vector3 shifted = aim->Position();
    const float aimX = shifted.x;
    shifted.x += offset;
    // Moves the destination object itself, not a copy; aimX keeps its x from before the shift,
    // which FinalAimX needs.
    aim->SetPosition(shifted);

    Platform::Transform& ball = GetTransform();
    const Platform::Vector3 start = ball.Position();
    Platform::Ref<Platform::Transform> ballRef(ball);
    Platform::Ref<Platform::Transform> aimRef(*aim);
    Platform::Ref<Platform::Rigidbody> body(GetComponent<Platform::Rigidbody>());
    // The interval and both tweens start at time 0, so the sequence lasts as long as the longest
    // of them, not their sum.
    _tweens->Sequence(this)
        .AppendInterval(MinimumThrowLength)
        .Insert(0, _tweens->MoveX(*aim, FinalAimX(aimX, offset, range.hooksBack), RollDuration))
        .Insert(0, _tweens->Float(0.0f, 1.0f, RollDuration,
                                  [ballRef, aimRef, start](float v) {
                                      if (!ballRef || !aimRef) return;
                                      const Platform::Vector3 end = aimRef->Position();
                                      // The end is read afresh on each update, so the ball follows
                                      // the moving aim: from x 0, with the aim at x 2 when v is
                                      // 0.5, it stands at x 1.
                                      ballRef->SetPosition(start + (end - start) * Platform::Math::Clamp01(v));
                                  },
                                  this)
                       .OnComplete([body] {
                           // Rolled out: from here on nothing but the lane's props move it.
                           if (body) Platform::Object::Destroy(body.Get());
                       }));
}

}  // namespace Velmora::Game

#pragma once
// A betting chip: lies free on the track, sits in a token group, rides in the runner's
// chain, or is on its way out. Each state fixes its physics layer and its collider, and
// obstacles, lenses and the finish rely on layer "Token" meaning "in the chain".
#include "core/improved_behaviour.h"
#include "platform/spline/spline_sample.h"

#include <functional>

namespace Velmora::Platform {
class Collider;
class Container;
class Random;
class SignalBus;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class TokenEntity : public Core::ImprovedBehaviour {
public:
    enum class State { Idle = 0, Free = 1, InGroup = 2, InPlayer = 3, Destroyed = 4 };

    // Height every chain token rides at, whatever the spline's own height there.
    static constexpr float ChainHeight = 1.0f;

    void Inject(Platform::Container& container);

    State CurrentState() const { return _currentState; }
    Platform::Collider* Collider() const { return _collider; }

    void SetAsTokenFree();
    void SetAsInGroup();
    void SetAsInPlayer();
    // Also takes it out of its parent, keeping its world pose.
    void SetAsDestroyed();

    void UpdateForSpline(const Platform::SplineSample& sample);
    // Where UpdateForSpline puts a chip whose spline point is `onSpline`.
    static Platform::Vector3 ChainPosition(const Platform::Vector3& onSpline) {
        return {onSpline.x, ChainHeight, onSpline.z};
    }
    // The same for a whole chain: `local` is ChainPosition(point) in the frame of
    // `parent`, worked out once by the chain for every chip under it (a chip under
    // another parent is placed at `world` through its own).
    void UpdateForSpline(const Platform::Vector3& world, const Platform::Transform* parent, const Platform::Vector3& local);

    // Flies off the track and destroys the token's object once the spin ends (5 s).
    void PlayDestroyAnimation();
    // Hops to `position`, then calls `onComplete`.
    void PlayMovingOnPlatformAnimation(const Platform::Vector3& position, std::function<void()> onComplete);
    // Glides to `target` in 1 s, then destroys the token's object.
    void PlayMoveIntoSlotAnimation(const Platform::Vector3& target);

    void OnTriggerEnter(Platform::Collider& other) override;

protected:
    void Awake() override;

private:
    void Apply(State state, int layer, bool colliderEnabled, bool isTrigger);
    Platform::TweenSystem& Tweens() const;

    Platform::SignalBus* _signalBus = nullptr;  // the scene's bus; outlives the scene's objects
    Platform::TweenSystem* _tweens = nullptr;   // application facility
    Platform::Random* _random = nullptr;        // application facility
    Platform::Collider* _collider = nullptr;    // on our own object
    State _currentState = State::Idle;
};

}  // namespace Velmora::Game

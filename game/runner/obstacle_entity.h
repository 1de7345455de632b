#pragma once
// A moving hazard on the track. A chain token that touches it breaks the chain there;
// the runner itself, free tokens and tokens in groups pass it harmlessly.
#include "core/improved_behaviour.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Platform {
class Container;
class SignalBus;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class TweenAnimation;

class ObstacleEntity : public Core::ImprovedBehaviour {
public:
    void Inject(Platform::Container& container);

    // Starts every tween animation of the obstacle's tree, in tree order.
    void StartAnimations();
    int AnimationCount() const { return static_cast<int>(_animations.size()); }

    void OnTriggerEnter(Platform::Collider& other) override;

protected:
    void Awake() override;

private:
    Platform::SignalBus* _signalBus = nullptr;
    std::vector<Platform::Ref<TweenAnimation>> _animations;  // in our own subtree: a child may go before us
};

}  // namespace Velmora::Game

#pragma once
// A runner of a race that moves its legs: the animators of its own subtree, collected when
// it is created, all fired by one trigger ("Run" as it starts, "Idle" when it stops).
#include "core/improved_behaviour.h"
#include "platform/scene/ref.h"

#include <string_view>
#include <vector>

namespace Velmora::Platform {
class Animator;
}

namespace Velmora::Game {

class RaceRunnerEntity : public Core::ImprovedBehaviour {
public:
    void TriggerAnimation(std::string_view triggerName);
    const std::vector<Platform::Ref<Platform::Animator>>& Animators() const { return _animators; }

protected:
    void Awake() override;

private:
    std::vector<Platform::Ref<Platform::Animator>> _animators;
};

class DogEntity final : public RaceRunnerEntity {};
class HorseEntity final : public RaceRunnerEntity {};
class HumanEntity final : public RaceRunnerEntity {};

}  // namespace Velmora::Game

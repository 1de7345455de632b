#pragma once
// One strongman of the pulling contest. His animator's integer "state" picks the pose:
// pulling while the weight moves, then the winner's cheer or the loser's slump.
#include "platform/scene/component.h"

#include <string_view>

namespace Velmora::Platform {
class Animator;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class StrongManEntity : public Platform::Component {
public:
    static constexpr std::string_view StateParameter = "state";
    static constexpr int PullingState = 1;
    static constexpr int WinnerState = 2;
    static constexpr int LoserState = 3;

    void SetAnimation(int type);
    Platform::Animator* ManAnimator() const { return manAnimator; }

protected:
    void Awake() override;

private:
    Platform::Animator* manAnimator = nullptr;  // on our own object
};

}  // namespace Velmora::Game

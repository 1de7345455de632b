/*
 * Connects three virtual finger handlers to the input between Initialize and Dispose. The handles
 * kept from Initialize are what Dispose needs to disconnect them. With no finger input in the
 * container, both methods just run their base versions.
 */
#include "game/flow/base_game_scene_mediator.h"

#include "platform/input/finger_input.h"
#include "platform/tween/tween_system.h"

namespace Velmora::Game {

BaseGameSceneMediator::BaseGameSceneMediator(Platform::Container& container)
    : BaseSceneMediator(container.TryResolve<Platform::TweenSystem>()),
      _input(container.TryResolve<Platform::FingerInput>()) {}

void BaseGameSceneMediator::Initialize() {
    BaseSceneMediator::Initialize();
    if (!_input) return;
    _down = _input->OnFingerDown.Add([this](const Platform::Finger& f) { OnFingerDown(f); });
    _update = _input->OnFingerUpdate.Add([this](const Platform::Finger& f) { OnFingerUpdate(f); });
    _up = _input->OnFingerUp.Add([this](const Platform::Finger& f) { OnFingerUp(f); });
}

void BaseGameSceneMediator::Dispose() {
    if (_input) {
        // The callbacks capture this and the input outlives the scene, so one left behind would
        // call a destroyed mediator.
        _input->OnFingerDown.Remove(_down);
        _input->OnFingerUpdate.Remove(_update);
        _input->OnFingerUp.Remove(_up);
    }
    BaseSceneMediator::Dispose();
}

// Empty defaults let a derived mediator override just the handlers it needs.
void BaseGameSceneMediator::OnFingerDown(const Platform::Finger&) {}
void BaseGameSceneMediator::OnFingerUpdate(const Platform::Finger&) {}
void BaseGameSceneMediator::OnFingerUp(const Platform::Finger&) {}

}  // namespace Velmora::Game

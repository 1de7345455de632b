#pragma once
// Raised on the application bus by the publisher SDK when its own start scene is over;
// the publisher service becomes ready on it.
namespace Velmora::Game {

struct QuillonScenePassedSignal {};

}  // namespace Velmora::Game

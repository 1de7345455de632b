/*
 * Passes the panel's actions to the listener, if one is set; without one, only the level reset has
 * an effect.
 */
#include "game/debug/debug_options.h"

namespace Velmora::Game {

DebugOptions& DebugOptions::Current() {
    static DebugOptions options;
    return options;
}

void DebugOptions::LoadLevel() {
    if (_listener) _listener->OnLoadLevelClicked();
}

void DebugOptions::ResetLevel() {
    _levelIndex = 1;
    if (_listener) _listener->OnResetLevelClicked();
}

void DebugOptions::ChangeCamera() {
    if (_listener) _listener->OnValueChanged();
}

}  // namespace Velmora::Game

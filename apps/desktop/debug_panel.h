#pragma once
// The developer panel (desktop only): every debug option, editable, and the panel's
// actions. Dear ImGui starts the first time the panel opens, so runs that never open
// it (tests, screenshots) never touch it.
#include <SDL.h>

namespace Velmora::Game {
class DebugOptions;
}

namespace Velmora::Apps {

class SdlWindow;

class DebugPanel {
public:
    DebugPanel() = default;
    ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    void Toggle(SdlWindow& window);
    bool IsOpen() const { return _open; }
    // True when the panel took the event (the game must not see it).
    bool ProcessEvent(const SDL_Event& event);
    void Draw(Game::DebugOptions& options, float lastFrameSeconds);

private:
    bool _started = false;
    bool _open = false;
};

}  // namespace Velmora::Apps

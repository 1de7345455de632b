#pragma once
// The developer overlay's behaviour: key shortcuts for stepping through levels and the
// frame-rate readout. A front end delivers key presses and the last frame's duration and
// draws the label it is handed; nothing here draws.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/math/color.h"

namespace Velmora::Platform {
class Container;
}

namespace Velmora::Game {

class IDebugManager;
class IHyperCasualPreferencesManager;
class ISceneManager;

class CheatView {
public:
    // What to draw: the text in the rectangle, in the overlay's style.
    struct Label {
        std::string text;
        float x = 0, y = 0, width = 100, height = 50;
        int fontSize = 24;
        bool bold = true;
        Platform::Color color{0, 1, 0, 1};
    };

    // Resolves IHyperCasualPreferencesManager, ISceneManager and IDebugManager.
    explicit CheatView(const Platform::Container& container);
    CheatView(IHyperCasualPreferencesManager& preferencesManager, ISceneManager& sceneManager,
              IDebugManager& debugManager);

    // D: next level; A: previous level (not below 1); R: replay. Either case; other keys
    // do nothing.
    void OnKey(char key);
    void OnNextButtonClicked();
    void OnPreviousButtonClicked();

    // "FPS: <1 / duration, to the nearest integer, halves to even>" while the FPS option
    // is on; nothing when it is off or the duration is not positive.
    std::optional<Label> FrameRateLabel(float lastFrameDuration) const;
    static int32_t FramesPerSecond(float lastFrameDuration);

private:
    void ReloadGame();

    // Application services; they outlive any overlay.
    IHyperCasualPreferencesManager& _preferencesManager;
    ISceneManager& _sceneManager;
    IDebugManager& _debugManager;
};

}  // namespace Velmora::Game

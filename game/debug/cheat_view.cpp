/*
 * Turns key presses into level steps and a frame duration into a label. A step first stores the
 * new level index in the preferences and then reloads the game scene, so the stored index is in
 * place before loading is requested. The readout changes nothing and depends only on the FPS
 * option and the duration passed in.
 */
#include "game/debug/cheat_view.h"

#include <cmath>
#include <limits>

#include "game/debug/idebug_manager.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "game/shared/iscene_manager.h"
#include "game/shared/scene_names.h"
#include "platform/di/container.h"
#include "utils/saturating_math.h"

namespace Velmora::Game {

namespace {
constexpr const char* GameScene = SceneNames::GAME;
}

CheatView::CheatView(const Platform::Container& container)
    : CheatView(container.Resolve<IHyperCasualPreferencesManager>(), container.Resolve<ISceneManager>(),
                container.Resolve<IDebugManager>()) {}

CheatView::CheatView(IHyperCasualPreferencesManager& preferencesManager, ISceneManager& sceneManager,
                     IDebugManager& debugManager)
    : _preferencesManager(preferencesManager), _sceneManager(sceneManager), _debugManager(debugManager) {}

void CheatView::ReloadGame() { _sceneManager.LoadScene(GameScene, Platform::LoadSceneMode::Single); }

void CheatView::OnKey(char key) {
    switch (key) {
        case 'D':
        case 'd': OnNextButtonClicked(); break;
        case 'A':
        case 'a': OnPreviousButtonClicked(); break;
        case 'R':
        case 'r': ReloadGame(); break;
        default: break;
    }
}

void CheatView::OnNextButtonClicked() {
    // Saturating, so stepping on from the largest index stays there instead of overflowing.
    _preferencesManager.SetLevelIndex(Utils::SaturatingMath::Add(_preferencesManager.LevelIndex(), 1));
    ReloadGame();
}

void CheatView::OnPreviousButtonClicked() {
    // At level 1 or below nothing is stored and the scene is not reloaded either.
    if (_preferencesManager.LevelIndex() <= 1) return;
    _preferencesManager.SetLevelIndex(_preferencesManager.LevelIndex() - 1);
    ReloadGame();
}

int32_t CheatView::FramesPerSecond(float lastFrameDuration) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // durations.
    if (!(lastFrameDuration > 0.0f)) return 0;
    // In single precision like the frame time itself: 1 / 0.4f is exactly 2.5 there.
    const double rate = static_cast<double>(1.0f / lastFrameDuration);
    // Must come before the cast: converting a double beyond the int32 range is undefined, and a
    // tiny duration can make the rate infinite.
    if (rate >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    // Halves go to the even neighbour, whatever the floating-point rounding mode is.
    double whole = std::floor(rate);
    const double fraction = rate - whole;
    // A duration of 0.4 gives 2.5: the fraction is exactly half and 2 is even, so the result is 2.
    // A rate of 3.5 has the odd 3 below it and becomes 4.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<int32_t>(whole);
}

std::optional<CheatView::Label> CheatView::FrameRateLabel(float lastFrameDuration) const {
    // The duration is tested here as well, so an unusable one gives no label rather than "FPS: 0".
    if (!_debugManager.Options().FPS() || !(lastFrameDuration > 0.0f)) return std::nullopt;
    Label label;
    label.text = "FPS: " + std::to_string(FramesPerSecond(lastFrameDuration));
    return label;
}

}  // namespace Velmora::Game

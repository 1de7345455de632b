/*
 * Keeps the panel's settings in memory and tells one listener about changes through direct,
 * synchronous calls. Setters come in two sorts: those going through SetSwitch notify at once, the
 * others just store. For the stored sort, a separate action such as LoadLevel() makes the listener
 * act, and it then reads the values back through the getters.
 */
#pragma once
// The options the developer panel shows and edits. One instance lives for the whole run
// (Current()); the panel's actions and the switches report to the listener, numbers are
// only stored until an action reads them.
#include <cstdint>

namespace Velmora::Game {

class DebugOptions {
public:
    // OnValueChanged() carries no argument, so a listener cannot tell which option changed and has
    // to query the options.
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnValueChanged() = 0;
        virtual void OnLoadLevelClicked() = 0;
        virtual void OnResetLevelClicked() = 0;
    };

    enum class KeyColor { Magenta = 0, Blue = 1, Green = 2 };
    enum class CameraType {
        Default = 0,
        Normal = 1,
        Side_Facebook = 2,
        Side_Tiktok = 3,
        Normal_Zoom_Facebook = 4,
        Normal_Zoom_Tiktok = 5
    };

    static DebugOptions& Current();

    IListener* Listener() const { return _listener; }
    // Replaces the previous listener without telling it; null turns notification off.
    void SetListener(IListener* listener) { _listener = listener; }

    // Actions of the panel.
    void LoadLevel();
    // Back to level 1 first, then tells the listener.
    void ResetLevel();
    // The camera type setter only stores. This call announces the choice, through the same
    // callback as a switch.
    void ChangeCamera();

    bool FPS() const { return _fps; }
    // Notifies like the other switches, so with DebugManager listening, turning the readout on or
    // off reloads the game scene.
    void SetFPS(bool value) { SetSwitch(_fps, value); }
    int32_t LevelIndex() const { return _levelIndex; }
    void SetLevelIndex(int32_t value) { _levelIndex = value; }
    int32_t Coins() const { return _coins; }
    // Held in 32 bits here, while the player's preferences take a 64-bit amount.
    void SetCoins(int32_t value) { _coins = value; }
    int32_t Luck() const { return _luck; }
    void SetLuck(int32_t value) { _luck = value; }
    int32_t Token() const { return _token; }
    void SetToken(int32_t value) { _token = value; }
    int32_t Income() const { return _income; }
    void SetIncome(int32_t value) { _income = value; }

    // Marketing-capture options: shown in the panel, read by nothing in the game itself.
    bool SolidSkybox() const { return _solidSkybox; }
    void SetSolidSkybox(bool value) { SetSwitch(_solidSkybox, value); }
    bool SolidPlatform() const { return _solidPlatform; }
    void SetSolidPlatform(bool value) { SetSwitch(_solidPlatform, value); }
    KeyColor SolidSkyboxColor() const { return _solidSkyboxColor; }
    void SetSolidSkyboxColor(KeyColor value) { SetSwitch(_solidSkyboxColor, value); }
    KeyColor SolidPlatformColor() const { return _solidPlatformColor; }
    void SetSolidPlatformColor(KeyColor value) { SetSwitch(_solidPlatformColor, value); }
    bool UI() const { return _ui; }
    void SetUI(bool value) { SetSwitch(_ui, value); }
    bool Obstacles() const { return _obstacles; }
    void SetObstacles(bool value) { SetSwitch(_obstacles, value); }
    bool Ads() const { return _ads; }
    void SetAds(bool value) { SetSwitch(_ads, value); }
    bool StopOnRelease() const { return _stopOnRelease; }
    void SetStopOnRelease(bool value) { SetSwitch(_stopOnRelease, value); }
    bool MarketingLevels() const { return _marketingLevels; }
    void SetMarketingLevels(bool value) { SetSwitch(_marketingLevels, value); }
    CameraType CurrentCameraType() const { return _currentCameraType; }
    // Stored silently, unlike the switches around it; ChangeCamera() does the notifying.
    void SetCurrentCameraType(CameraType value) { _currentCameraType = value; }
    int32_t Speed() const { return _speed; }
    void SetSpeed(int32_t value) { _speed = value; }

private:
    template <typename T>
    void SetSwitch(T& field, T value) {
        // The field is written before the call, so the listener already sees the new value. There
        // is no comparison with the old one: setting a switch to the value it has notifies again.
        field = value;
        if (_listener) _listener->OnValueChanged();
    }

    // Not owned. A listener has to unhook itself before it is destroyed, as DebugManager does in
    // its destructor, or the next switch would call through a dangling pointer.
    IListener* _listener = nullptr;
    bool _fps = false;
    // The profile numbers start at 0 and are not loaded from the player's preferences here; they
    // hold what was last set, except that ResetLevel() puts the level to 1.
    int32_t _levelIndex = 0;
    int32_t _coins = 0;
    int32_t _luck = 0;
    int32_t _token = 0;
    int32_t _income = 0;
    bool _solidSkybox = false;
    bool _solidPlatform = false;
    KeyColor _solidSkyboxColor = KeyColor::Magenta;
    KeyColor _solidPlatformColor = KeyColor::Magenta;
    bool _ui = true;
    bool _obstacles = true;
    bool _ads = true;
    bool _stopOnRelease = false;
    bool _marketingLevels = false;
    CameraType _currentCameraType = CameraType::Default;
    int32_t _speed = 12;
};

}  // namespace Velmora::Game

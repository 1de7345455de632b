#pragma once
// The switches of the profile, all the settings popup may touch.
namespace Velmora::Game {

class IPreferencesManager {
public:
    virtual ~IPreferencesManager() = default;

    virtual void Save() = 0;
    // Back to a fresh profile, stored at once.
    virtual void Reset() = 0;

    virtual bool Music() const = 0;
    virtual void SetMusic(bool value) = 0;
    virtual bool Sound() const = 0;
    virtual void SetSound(bool value) = 0;
    virtual bool Vibration() const = 0;
    virtual void SetVibration(bool value) = 0;
};

}  // namespace Velmora::Game

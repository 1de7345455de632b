#pragma once
// The audio device of the headless runner, the tests, and a desktop without a sound
// card: nothing is heard, but every call is kept in order (up to a limit, so a long
// headless run does not grow without end) and the loaded buffers are remembered by name.
#include "platform/audio/audio_device.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velmora::Platform {

struct AudioCall {
    enum class Kind { OneShot = 0, PlayMusic = 1, StopMusic = 2, MuteBus = 3, UnmuteBus = 4 };
    Kind CallKind = Kind::OneShot;
    std::string Sound;  // the name, for OneShot and PlayMusic
    float Volume = 0;
    float Pitch = 1;
    AudioBus Bus = AudioBus::Effects;  // for MuteBus / UnmuteBus
};

class SilentAudioDevice final : public IAudioDevice {
public:
    static constexpr size_t MaxKeptCalls = 10'000;

    SoundId Load(const std::string& name, AudioBuffer buffer) override;
    SoundId Find(const std::string& name) const override;
    void PlayOneShot(SoundId sound, float volume, float pitch) override;
    void PlayMusic(SoundId sound, float volume) override;
    void StopMusic() override;
    void SetBusMuted(AudioBus bus, bool muted) override;

    const std::vector<AudioCall>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // Only the one-shot sounds' names, in order.
    std::vector<std::string> OneShots() const;
    // The loop that would be heard if the music bus is not muted ("" for none).
    const std::string& PlayingMusic() const { return _music; }
    bool IsBusMuted(AudioBus bus) const { return _muted[static_cast<size_t>(bus)]; }
    // Seconds of the buffer loaded under the name (0 when none).
    double SecondsOf(const std::string& name) const;

private:
    void Keep(AudioCall call);
    const std::string& NameOf(SoundId sound) const;

    std::unordered_map<std::string, SoundId> _ids;
    std::vector<std::string> _names;
    std::vector<double> _seconds;
    std::vector<AudioCall> _calls;
    std::string _music;
    std::array<bool, BusCount> _muted{};
};

}  // namespace Velmora::Platform

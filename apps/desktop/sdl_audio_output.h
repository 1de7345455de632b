#pragma once
// The desktop's sound card: SDL's default audio device, fed by the game's mixer from
// SDL's audio thread. Where no device can be opened (a machine without sound, an
// offscreen test run) Open says why and the game plays on the silent device instead.
#include "platform/audio/audio_mixer.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace Velmora::Apps {

class SdlAudioOutput {
public:
    static constexpr int WantedSampleRate = 48000;
    static constexpr int WantedFrames = 1024;  // about 21 ms a callback

    // The opened, playing device, or nullptr with `whyNot` filled in.
    static std::unique_ptr<SdlAudioOutput> Open(std::string& whyNot);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    Platform::AudioMixer& Mixer() { return *_mixer; }
    const std::string& DriverName() const { return _driver; }

private:
    SdlAudioOutput() = default;
    static void Callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID _device = 0;
    std::unique_ptr<Platform::AudioMixer> _mixer;
    std::string _driver;
};

}  // namespace Velmora::Apps

/*
 * Plays the game's mixer through SDL, which pulls stereo float samples from its own audio thread.
 * Open starts the audio subsystem, opens the device, builds the mixer at the rate the device
 * really gave and only then lets playback run. The callback finds the mixer through the raw
 * pointer in userdata, so the object must outlive the open device.
 */
#include "apps/desktop/sdl_audio_output.h"

#include <cstring>

namespace Velmora::Apps {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = std::string("SDL's audio did not start: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = WantedSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = WantedFrames;
    wanted.callback = &SdlAudioOutput::Callback;
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // Only the rate may differ from what we ask: the mixer follows it.
    output->_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (output->_device == 0) {
        whyNot = std::string("No audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    output->_mixer = std::make_unique<Platform::AudioMixer>(obtained.freq);
    if (const char* driver = SDL_GetCurrentAudioDriver()) output->_driver = driver;
    // SDL opens a device paused, so the mixer exists before sound is first asked for.
    SDL_PauseAudioDevice(output->_device, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    // The callback stops before the mixer goes.
    if (_device) SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int length) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    // The length is in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
    const size_t frames = static_cast<size_t>(length) / (2 * sizeof(float));
    if (!output->_mixer) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    output->_mixer->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Velmora::Apps

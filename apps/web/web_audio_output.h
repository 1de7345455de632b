#pragma once
// The page's sound: a Web Audio context fed by the game's mixer, a block at a time, from
// the page's own thread. Browsers start a page's sound only after the player touches it,
// so the context resumes at the first touch, click or key. Where the browser gives no
// Web Audio, Open says why and the game plays on the silent device.
#include "platform/audio/audio_mixer.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Apps {

class WebAudioOutput {
public:
    static constexpr int BlockFrames = 2048;  // about 43 ms at 48 kHz

    static std::unique_ptr<WebAudioOutput> Open(std::string& whyNot);
    ~WebAudioOutput();
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    Platform::AudioMixer& Mixer() { return *_mixer; }

    // The next `frames` stereo frames, interleaved, for the page's audio callback.
    const float* Render(int frames);

private:
    WebAudioOutput() = default;

    std::unique_ptr<Platform::AudioMixer> _mixer;
    std::vector<float> _block;
};

}  // namespace Velmora::Apps

/*
 * Lets the page pull sound from the game's mixer. Open creates the audio context first, builds the
 * mixer at the rate the context reports, then publishes the output through a file-level pointer.
 * From then on the page's callback calls back into Render, and without a published output it plays
 * silence.
 */
#include "apps/web/web_audio_output.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace {

Velmora::Apps::WebAudioOutput* playing = nullptr;  // the one the page's callback feeds

// The sample rate of the opened context, or 0 (with the reason in `why`, freed by the caller).
EM_JS(int, velmora_audio_open, (int blockFrames, char** why), {
    try {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) throw new Error('this browser has no Web Audio');
        const context = new Context();
        const node = context.createScriptProcessor(blockFrames, 0, 2);
        // Render gives a byte address, so shifting it right by two gives its index among the
        // 4-byte floats. Frame i lies at 2i and 2i + 1 there, while the page wants left and right
        // in separate arrays.
        node.onaudioprocess = (event) => {
            const out = event.outputBuffer;
            const frames = out.length;
            const samples = _velmora_audio_render(frames);
            const left = out.getChannelData(0), right = out.getChannelData(1);
            if (!samples) { left.fill(0); right.fill(0); return; }
            const data = HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * 2);
            for (let i = 0; i < frames; ++i) { left[i] = data[2 * i]; right[i] = data[2 * i + 1]; }
        };
        node.connect(context.destination);
        const resume = () => { if (context.state !== 'running') context.resume(); };
        for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown'])
            window.addEventListener(type, resume, { capture: true, passive: true });
        Module.velmoraAudio = { context, node };
        return context.sampleRate | 0;
    } catch (e) {
        HEAPU32[why >> 2] = allocateUTF8(String(e && e.message ? e.message : e));
        return 0;
    }
});

// Detaching the callback before closing the context stops further requests for sound, and clearing
// the module's entry makes a second call do nothing.
EM_JS(void, velmora_audio_close, (), {
    const audio = Module.velmoraAudio;
    if (!audio) return;
    audio.node.onaudioprocess = null;
    audio.node.disconnect();
    audio.context.close();
    Module.velmoraAudio = null;
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const float* velmora_audio_render(int frames) {
    return playing ? playing->Render(frames) : nullptr;
}

namespace Velmora::Apps {

std::unique_ptr<WebAudioOutput> WebAudioOutput::Open(std::string& whyNot) {
    char* why = nullptr;
    const int rate = velmora_audio_open(BlockFrames, &why);
    if (rate <= 0) {
        whyNot = std::string("No sound in this page: ") + (why ? why : "the browser gave no audio context");
        std::free(why);
        return nullptr;
    }
    std::unique_ptr<WebAudioOutput> output(new WebAudioOutput());
    output->_mixer = std::make_unique<Platform::AudioMixer>(rate);
    playing = output.get();
    return output;
}

WebAudioOutput::~WebAudioOutput() {
    velmora_audio_close();
    if (playing == this) playing = nullptr;
}

const float* WebAudioOutput::Render(int frames) {
    const size_t samples = static_cast<size_t>(std::max(frames, 0)) * 2;
    // The block grows but never shrinks, so steady callbacks reuse one allocation. The returned
    // pointer is good until a later, larger request reallocates it or the output is destroyed.
    if (_block.size() < samples) _block.resize(samples);
    _mixer->Render(_block.data(), static_cast<size_t>(frames));
    return _block.data();
}

}  // namespace Velmora::Apps

#pragma once
// A sound held in memory: mono samples in -1..1 at a sample rate. Buffers handed to an
// audio device are never changed again, so the audio thread may read them freely.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velmora::Platform {

struct AudioBuffer {
    int32_t SampleRate = 44100;
    std::vector<float> Samples;

    double Seconds() const {
        return SampleRate > 0 ? static_cast<double>(Samples.size()) / SampleRate : 0.0;
    }
};

// Levels of a stretch of samples, for checking what the synthesiser and the mixer make.
struct AudioLevels {
    float Peak = 0;  // largest magnitude
    float Rms = 0;   // root mean square
    float Dc = 0;    // mean (an offset that would click when the sound starts or stops)

    static AudioLevels Of(const float* samples, size_t count);
    static AudioLevels Of(const std::vector<float>& samples) { return Of(samples.data(), samples.size()); }
};

}  // namespace Velmora::Platform

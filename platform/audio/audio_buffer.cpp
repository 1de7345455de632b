/*
 * Measures peak, RMS and mean of a run of samples in one pass; 0.5 and -0.5 give 0.5, 0.5 and 0.
 */
#include "platform/audio/audio_buffer.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform {

AudioLevels AudioLevels::Of(const float* samples, size_t count) {
    AudioLevels levels;
    // Avoids dividing by zero; an empty run reports zero levels.
    if (count == 0) return levels;
    double sum = 0, squares = 0;
    for (size_t i = 0; i < count; ++i) {
        const double s = samples[i];
        sum += s;
        squares += s * s;
        levels.Peak = std::max(levels.Peak, static_cast<float>(std::fabs(s)));
    }
    levels.Rms = static_cast<float>(std::sqrt(squares / static_cast<double>(count)));
    levels.Dc = static_cast<float>(sum / static_cast<double>(count));
    return levels;
}

}  // namespace Velmora::Platform

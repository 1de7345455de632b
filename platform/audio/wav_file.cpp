/*
 * Writes the whole WAV header from the sample count before the first sample, so the stream runs
 * forward once and no size has to be patched afterwards.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Velmora::Platform {

namespace {
// Low byte first, as RIFF wants, whatever the host's own byte order: 0x1234 goes out as 34 12.
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((v >> (8 * i)) & 0xff);
        out.write(&c, 1);
    }
}
}  // namespace

void WriteWavFile(const std::filesystem::path& file, const AudioBuffer& buffer) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot write the sound file '" + file.string() + "': " + std::strerror(errno));
    const auto dataBytes = static_cast<uint32_t>(buffer.Samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 100 samples are 200 data bytes, so 236.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(buffer.SampleRate));
    Put32(out, static_cast<uint32_t>(buffer.SampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    // Clamping comes before scaling: 1.5 would become 49151, beyond 16 bits, and wrap to a
    // negative sample.
    for (float s : buffer.Samples)
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    if (!out) throw std::runtime_error("Cannot write the sound file '" + file.string() + "'");
}

}  // namespace Velmora::Platform

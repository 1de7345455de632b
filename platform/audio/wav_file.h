#pragma once
// Writes a buffer as a 16-bit mono PCM WAV file, for listening to and measuring what the
// synthesiser makes outside the game.
#include "platform/audio/audio_buffer.h"

#include <filesystem>

namespace Velmora::Platform {

// Throws std::runtime_error naming the path when the file cannot be written.
void WriteWavFile(const std::filesystem::path& file, const AudioBuffer& buffer);

}  // namespace Velmora::Platform

#pragma once
// What the game asks of the sound hardware: named sound buffers loaded once, one-shot
// plays with a volume and a pitch, one music loop at a time, and a mute per bus. Every
// call comes from the main thread and returns at once; a backend mixes on its own
// thread. After the buffers are loaded, playing allocates nothing.
#include "platform/audio/audio_buffer.h"

#include <cstdint>
#include <string>

namespace Velmora::Platform {

enum class AudioBus { Effects = 0, Music = 1 };

// A loaded buffer; -1 is no sound.
using SoundId = int32_t;
inline constexpr SoundId NoSound = -1;

class IAudioDevice {
public:
    static constexpr int BusCount = 2;

    virtual ~IAudioDevice() = default;

    // Takes the buffer under `name` and returns its id; loading a name again replaces
    // the buffer for later plays (plays already running finish on the old one).
    // Throws std::invalid_argument for an empty name or buffer or a sample rate <= 0.
    virtual SoundId Load(const std::string& name, AudioBuffer buffer) = 0;
    // The id of a loaded name, or NoSound.
    virtual SoundId Find(const std::string& name) const = 0;

    // Plays the sound once on the effects bus; volume 0..1, pitch > 0 (2 = an octave up,
    // and twice as short). An unknown id plays nothing.
    virtual void PlayOneShot(SoundId sound, float volume, float pitch) = 0;
    // Loops the sound on the music bus. The loop already playing keeps playing (only its
    // volume follows); another one fades over to this one.
    virtual void PlayMusic(SoundId sound, float volume) = 0;
    // Fades the music loop out.
    virtual void StopMusic() = 0;
    // A muted bus goes quiet at once (within a few milliseconds, without a click).
    virtual void SetBusMuted(AudioBus bus, bool muted) = 0;
};

}  // namespace Velmora::Platform

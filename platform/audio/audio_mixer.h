#pragma once
// The software mixer behind every real audio backend. The main thread loads buffers and
// queues plays; the audio thread calls Render, which mixes the playing voices into
// interleaved stereo floats. The two meet only through atomics and a fixed command
// ring: Render never locks, never allocates and never waits, and a play on the main
// thread only writes one small command.
//
// Index: commands (main thread) - voices (audio thread) - bus gains and the limiter.
#include "platform/audio/audio_device.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velmora::Platform {

class AudioMixer final : public IAudioDevice {
public:
    static constexpr int MaxSounds = 128;
    static constexpr int VoiceCount = 24;      // one-shots at once; the one nearest its end gives way
    static constexpr int CommandCapacity = 256;
    static constexpr float BusRampSeconds = 0.01f;    // mute and unmute ramps
    static constexpr float MusicFadeInSeconds = 0.05f;
    static constexpr float MusicFadeOutSeconds = 0.3f;
    // Above this the sum is bent softly towards 1 instead of being cut off.
    static constexpr float LimiterKnee = 0.75f;

    explicit AudioMixer(int outputSampleRate);
    ~AudioMixer() override;

    SoundId Load(const std::string& name, AudioBuffer buffer) override;
    SoundId Find(const std::string& name) const override;
    void PlayOneShot(SoundId sound, float volume, float pitch) override;
    void PlayMusic(SoundId sound, float volume) override;
    void StopMusic() override;
    void SetBusMuted(AudioBus bus, bool muted) override;

    // Audio thread: writes `frames` stereo frames (2 floats each) into `out`.
    void Render(float* out, size_t frames);

    int OutputSampleRate() const { return _outputRate; }
    // Commands that found the ring full (nobody renders, or far too many plays at once).
    uint64_t DroppedCommands() const { return _dropped.load(std::memory_order_relaxed); }

private:
    struct Command {
        enum class Kind : uint8_t { OneShot, Music, StopMusic } kind = Kind::OneShot;
        SoundId sound = NoSound;
        float volume = 0;
        float pitch = 1;
    };
    struct Voice {
        const AudioBuffer* buffer = nullptr;  // nullptr: free
        double position = 0;                  // in source samples
        double step = 1;                      // source samples per output frame
        float volume = 0;
        float gain = 0;        // fades of music loops
        float gainStep = 0;    // per frame; the voice ends when a fade out reaches 0
        bool loop = false;
    };

    void Push(const Command& command);
    void Apply(const Command& command);
    const AudioBuffer* BufferOf(SoundId sound) const;
    // Adds the voice into a mono block; false once it has ended.
    static bool MixVoice(Voice& voice, float* block, size_t frames);
    void MixBlock(float* out, size_t frames);

    const int _outputRate;

    // Main thread only.
    std::unordered_map<std::string, SoundId> _ids;
    std::vector<std::unique_ptr<const AudioBuffer>> _owned;  // every buffer ever loaded lives as long as we do

    // Shared.
    std::array<std::atomic<const AudioBuffer*>, MaxSounds> _buffers{};
    std::array<Command, CommandCapacity> _commands{};
    std::atomic<size_t> _commandHead{0};  // written by the main thread
    std::atomic<size_t> _commandTail{0};  // written by the audio thread
    std::array<std::atomic<bool>, BusCount> _busMuted{};
    std::atomic<uint64_t> _dropped{0};

    // Audio thread only.
    std::array<Voice, VoiceCount> _voices{};
    std::array<Voice, 2> _music{};  // [0] the current loop, [1] the one fading out
    SoundId _musicSound = NoSound;
    std::array<float, BusCount> _busGain{1.0f, 1.0f};
    static constexpr size_t BlockFrames = 256;
    std::array<std::array<float, BlockFrames>, BusCount> _block{};
};

}  // namespace Velmora::Platform

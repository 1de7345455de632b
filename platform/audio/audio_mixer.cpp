/*
 * Mixes one-shots and music loops into stereo output. A play call checks its arguments and Push
 * puts a Command into the ring; Render empties the ring first, Apply turns commands into voices,
 * and MixBlock adds the voices into one mono block per bus, scales the blocks by their mute ramps
 * and limits the sum. Samples take a second path: Load publishes a buffer pointer in _buffers,
 * where Apply picks it up by id. The ring's indices assume one pushing thread and one rendering
 * thread.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Velmora::Platform {

namespace {

// Leaves quiet samples alone and bends louder ones with tanh, whose slope of 1 at zero joins the
// straight part without a kink. An input of 1.0 gives 0.75 + 0.25 * tanh(1), about 0.94. The cap
// matters for huge inputs, where tanh rounds to 1.
float Limit(float x) {
    const float a = std::fabs(x);
    if (a <= AudioMixer::LimiterKnee) return x;
    constexpr float room = 1.0f - AudioMixer::LimiterKnee;
    const float bent = AudioMixer::LimiterKnee + room * std::tanh((a - AudioMixer::LimiterKnee) / room);
    return std::copysign(std::min(bent, 0.999f), x);
}

}  // namespace

AudioMixer::AudioMixer(int outputSampleRate) : _outputRate(outputSampleRate) {
    if (outputSampleRate <= 0)
        throw std::invalid_argument("AudioMixer: output sample rate " + std::to_string(outputSampleRate) +
                                    " is not positive");
    for (auto& b : _buffers) b.store(nullptr, std::memory_order_relaxed);
    for (auto& m : _busMuted) m.store(false, std::memory_order_relaxed);
}

AudioMixer::~AudioMixer() = default;

// ---- commands (main thread) -------------------------------------------------------------

SoundId AudioMixer::Load(const std::string& name, AudioBuffer buffer) {
    if (name.empty()) throw std::invalid_argument("AudioMixer: a sound needs a name");
    if (buffer.Samples.empty()) throw std::invalid_argument("AudioMixer: sound '" + name + "' has no samples");
    if (buffer.SampleRate <= 0)
        throw std::invalid_argument("AudioMixer: sound '" + name + "' has sample rate " +
                                    std::to_string(buffer.SampleRate));
    SoundId id = Find(name);
    if (id == NoSound) {
        if (_ids.size() >= MaxSounds)
            throw std::length_error("AudioMixer: sound '" + name + "' is one more than the " +
                                    std::to_string(MaxSounds) + " the mixer holds");
        id = static_cast<SoundId>(_ids.size());
        _ids.emplace(name, id);
    }
    // A reload under a known name swaps the pointer but keeps the old buffer in _owned, because
    // voices hold raw pointers and may still be reading it. The release store pairs with the
    // acquire in BufferOf, so the audio thread sees finished samples.
    _owned.push_back(std::make_unique<const AudioBuffer>(std::move(buffer)));
    _buffers[static_cast<size_t>(id)].store(_owned.back().get(), std::memory_order_release);
    return id;
}

SoundId AudioMixer::Find(const std::string& name) const {
    const auto it = _ids.find(name);
    return it == _ids.end() ? NoSound : it->second;
}

void AudioMixer::PlayOneShot(SoundId sound, float volume, float pitch) {
    // The negated comparisons also turn away NaN. An id in range with nothing loaded passes here
    // and is dropped by Apply.
    if (sound < 0 || sound >= MaxSounds || !(volume > 0) || !(pitch > 0)) return;
    Push({Command::Kind::OneShot, sound, std::min(volume, 1.0f), pitch});
}

void AudioMixer::PlayMusic(SoundId sound, float volume) {
    if (sound < 0 || sound >= MaxSounds) return;
    Push({Command::Kind::Music, sound, std::clamp(volume, 0.0f, 1.0f), 1.0f});
}

void AudioMixer::StopMusic() { Push({Command::Kind::StopMusic, NoSound, 0, 1}); }

void AudioMixer::SetBusMuted(AudioBus bus, bool muted) {
    _busMuted[static_cast<size_t>(bus)].store(muted, std::memory_order_relaxed);
}

// Keeps one slot empty so that equal indices can mean an empty ring: 256 slots hold 255 commands.
// When full, the new command is dropped and counted, and queued ones stay.
void AudioMixer::Push(const Command& command) {
    const size_t head = _commandHead.load(std::memory_order_relaxed);
    const size_t next = (head + 1) % CommandCapacity;
    if (next == _commandTail.load(std::memory_order_acquire)) {
        _dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    _commands[head] = command;
    // Must follow the write to the slot: the release makes the command visible before the new head
    // is.
    _commandHead.store(next, std::memory_order_release);
}

// ---- voices (audio thread) ----------------------------------------------------------------

const AudioBuffer* AudioMixer::BufferOf(SoundId sound) const {
    return _buffers[static_cast<size_t>(sound)].load(std::memory_order_acquire);
}

void AudioMixer::Apply(const Command& command) {
    switch (command.kind) {
        case Command::Kind::OneShot: {
            const AudioBuffer* buffer = BufferOf(command.sound);
            if (!buffer) return;
            // A free voice, else the one closest to its end (most likely in its quiet tail).
            Voice* chosen = nullptr;
            double leastLeft = 0;
            for (Voice& v : _voices) {
                if (!v.buffer) {
                    chosen = &v;
                    break;
                }
                // Counted in output frames, so voices of different speed compare fairly: 10000
                // samples left at step 2 end after 5000 frames, before 8000 left at step 1.
                const double left = (static_cast<double>(v.buffer->Samples.size()) - v.position) / v.step;
                if (!chosen || left < leastLeft) {
                    chosen = &v;
                    leastLeft = left;
                }
            }
            *chosen = Voice{buffer, 0.0, command.pitch * buffer->SampleRate / static_cast<double>(_outputRate),
                            command.volume, 1.0f, 0.0f, false};
            return;
        }
        case Command::Kind::Music: {
            const AudioBuffer* buffer = BufferOf(command.sound);
            if (!buffer) return;
            Voice& current = _music[0];
            // Asking for the loop that already plays changes its volume without restarting it.
            if (current.buffer && _musicSound == command.sound && current.gainStep >= 0) {
                current.volume = command.volume;
                return;
            }
            // The old loop moves to slot 1 and fades from its present gain, replacing what that
            // slot held. At 48000 Hz the step is -1/14400, so a gain of 0.5 is gone after 7200
            // frames.
            if (current.buffer) {
                _music[1] = current;
                _music[1].gainStep = -1.0f / (MusicFadeOutSeconds * static_cast<float>(_outputRate));
            }
            current = Voice{buffer, 0.0, buffer->SampleRate / static_cast<double>(_outputRate), command.volume,
                            0.0f, 1.0f / (MusicFadeInSeconds * static_cast<float>(_outputRate)), true};
            _musicSound = command.sound;
            return;
        }
        case Command::Kind::StopMusic:
            // The loop fades in slot 0; clearing _musicSound lets a later PlayMusic of the same
            // sound start afresh.
            if (_music[0].buffer) _music[0].gainStep = -1.0f / (MusicFadeOutSeconds * static_cast<float>(_outputRate));
            _musicSound = NoSound;
            return;
    }
}

bool AudioMixer::MixVoice(Voice& voice, float* block, size_t frames) {
    const float* samples = voice.buffer->Samples.data();
    const size_t count = voice.buffer->Samples.size();
    const double length = static_cast<double>(count);
    for (size_t i = 0; i < frames; ++i) {
        if (voice.position >= length) {
            if (!voice.loop) return false;
            // fmod keeps the fraction past the end, so the loop stays in time, and copes with a
            // step longer than the buffer.
            voice.position = std::fmod(voice.position, length);
        }
        const size_t index = static_cast<size_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(index));
        const float a = samples[index];
        // The last sample leads into the first one of a loop, or into silence for a one-shot,
        // which avoids reading past the end.
        const float b = index + 1 < count ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
        block[i] += (a + (b - a) * frac) * voice.volume * voice.gain;
        voice.position += voice.step;
        if (voice.gainStep != 0) {
            voice.gain += voice.gainStep;
            if (voice.gain >= 1.0f) {
                voice.gain = 1.0f;
                voice.gainStep = 0;
            } else if (voice.gain <= 0.0f) {
                return false;
            }
        }
    }
    return true;
}

void AudioMixer::MixBlock(float* out, size_t frames) {
    for (auto& block : _block) std::fill(block.begin(), block.begin() + static_cast<long>(frames), 0.0f);
    for (Voice& v : _voices)
        if (v.buffer && !MixVoice(v, _block[static_cast<size_t>(AudioBus::Effects)].data(), frames)) v.buffer = nullptr;
    for (Voice& v : _music)
        if (v.buffer && !MixVoice(v, _block[static_cast<size_t>(AudioBus::Music)].data(), frames)) v.buffer = nullptr;

    const float rampStep = 1.0f / (BusRampSeconds * static_cast<float>(_outputRate));
    std::array<float, BusCount> target{};
    // Read once per block, so a mute begins at a block border. Muted voices were still mixed above
    // and keep their place.
    for (size_t b = 0; b < BusCount; ++b) target[b] = _busMuted[b].load(std::memory_order_relaxed) ? 0.0f : 1.0f;
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (size_t b = 0; b < BusCount; ++b) {
            float& gain = _busGain[b];
            if (gain < target[b]) gain = std::min(target[b], gain + rampStep);
            else if (gain > target[b]) gain = std::max(target[b], gain - rampStep);
            sum += _block[b][i] * gain;
        }
        const float y = Limit(sum);
        out[2 * i] = y;
        out[2 * i + 1] = y;
    }
}

void AudioMixer::Render(float* out, size_t frames) {
    size_t tail = _commandTail.load(std::memory_order_relaxed);
    const size_t head = _commandHead.load(std::memory_order_acquire);
    while (tail != head) {
        Apply(_commands[tail]);
        tail = (tail + 1) % CommandCapacity;
    }
    // Handed back after the loop because Apply reads the commands in place; an earlier store would
    // let Push overwrite a slot still in use.
    _commandTail.store(tail, std::memory_order_release);

    while (frames > 0) {
        const size_t n = std::min(frames, BlockFrames);
        MixBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace Velmora::Platform

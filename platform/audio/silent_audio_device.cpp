/*
 * Records audio calls instead of playing them. Load applies the mixer's checks on name, samples
 * and rate and hands out ids that index _names and _seconds alike, so the two vectors must grow
 * together. Play calls turn the id back into a name and pass an AudioCall to Keep. The current
 * loop and the mute flags are stored apart from the log, so they stay current when the log is full
 * or cleared.
 */
#include "platform/audio/silent_audio_device.h"

#include <stdexcept>

namespace Velmora::Platform {

SoundId SilentAudioDevice::Load(const std::string& name, AudioBuffer buffer) {
    if (name.empty()) throw std::invalid_argument("SilentAudioDevice: a sound needs a name");
    if (buffer.Samples.empty()) throw std::invalid_argument("SilentAudioDevice: sound '" + name + "' has no samples");
    if (buffer.SampleRate <= 0)
        throw std::invalid_argument("SilentAudioDevice: sound '" + name + "' has sample rate " +
                                    std::to_string(buffer.SampleRate));
    if (const SoundId id = Find(name); id != NoSound) {
        // A reload keeps the id and replaces the stored length.
        _seconds[static_cast<size_t>(id)] = buffer.Seconds();
        return id;
    }
    const auto id = static_cast<SoundId>(_names.size());
    _ids.emplace(name, id);
    _names.push_back(name);
    _seconds.push_back(buffer.Seconds());
    return id;
}

SoundId SilentAudioDevice::Find(const std::string& name) const {
    const auto it = _ids.find(name);
    return it == _ids.end() ? NoSound : it->second;
}

// An id out of range gives an empty name, which the play methods take as not loaded; Load refuses
// empty names, so the two cannot be confused. The static string keeps the returned reference
// valid.
const std::string& SilentAudioDevice::NameOf(SoundId sound) const {
    static const std::string none;
    return sound >= 0 && static_cast<size_t>(sound) < _names.size() ? _names[static_cast<size_t>(sound)] : none;
}

void SilentAudioDevice::Keep(AudioCall call) {
    // When the log is full, the oldest calls stay and later ones are dropped.
    if (_calls.size() < MaxKeptCalls) _calls.push_back(std::move(call));
}

void SilentAudioDevice::PlayOneShot(SoundId sound, float volume, float pitch) {
    if (NameOf(sound).empty() || !(volume > 0) || !(pitch > 0)) return;
    Keep({AudioCall::Kind::OneShot, NameOf(sound), volume, pitch, AudioBus::Effects});
}

void SilentAudioDevice::PlayMusic(SoundId sound, float volume) {
    if (NameOf(sound).empty()) return;
    _music = NameOf(sound);
    Keep({AudioCall::Kind::PlayMusic, _music, volume, 1, AudioBus::Music});
}

void SilentAudioDevice::StopMusic() {
    _music.clear();
    Keep({AudioCall::Kind::StopMusic, {}, 0, 1, AudioBus::Music});
}

void SilentAudioDevice::SetBusMuted(AudioBus bus, bool muted) {
    _muted[static_cast<size_t>(bus)] = muted;
    Keep({muted ? AudioCall::Kind::MuteBus : AudioCall::Kind::UnmuteBus, {}, 0, 1, bus});
}

std::vector<std::string> SilentAudioDevice::OneShots() const {
    std::vector<std::string> names;
    for (const AudioCall& c : _calls)
        if (c.CallKind == AudioCall::Kind::OneShot) names.push_back(c.Sound);
    return names;
}

double SilentAudioDevice::SecondsOf(const std::string& name) const {
    const SoundId id = Find(name);
    return id == NoSound ? 0.0 : _seconds[static_cast<size_t>(id)];
}

}  // namespace Velmora::Platform

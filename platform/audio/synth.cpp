/*
 * Turns JSON records of sounds and music into finished sample buffers. RenderRecord chooses
 * between ReadSound and ReadMusic, which check the fields through a Reader and fill a patch, and
 * passes the patch to the matching Render. Both renderers fix the buffer's length first, add the
 * notes into it through RenderLayer and RenderNote, and let Finish centre and scale the sum. They
 * differ at the edges: a sound is ramped to zero at both ends, while a loop wraps its tails round
 * to the beginning.
 */
#include "platform/audio/synth.h"

#include "platform/assets/asset_error.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace Velmora::Platform {

// ---- rendering -----------------------------------------------------------------------

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Small, fast and the same on every machine, so a sound renders alike everywhere.
struct NoiseSource {
    uint32_t state;
    // Layer seeds are neighbours such as 1 and 2; the multiplication, wrapping at 32 bits, moves
    // their states far apart.
    explicit NoiseSource(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Gives the level at time t, where held is when the release begins. The release starts from the
// level reached by then: with an effective attack of 0.1 s and a note held 0.05 s, it falls from
// 0.5, so a short note does not jump to the sustain level.
float Envelope(const SynthLayer& l, double t, double held) {
    const double attack = std::max<double>(l.Attack, Synth::MinAttack);
    const auto beforeRelease = [&](double u) {
        if (u < attack) return u / attack;
        if (l.Decay > 0 && u < attack + l.Decay) return 1.0 - (1.0 - l.Sustain) * (u - attack) / l.Decay;
        return static_cast<double>(l.Sustain);
    };
    if (t < held) return static_cast<float>(beforeRelease(t));
    const double release = std::max<double>(l.Release, Synth::MinRelease);
    const double r = (t - held) / release;
    return r >= 1.0 ? 0.0f : static_cast<float>(beforeRelease(held) * (1.0 - r));
}

// Uses the same floor under the release as Envelope, so a note's rendered length covers its whole
// fade.
double LayerSeconds(const SynthLayer& l) { return l.Duration + std::max(l.Release, Synth::MinRelease); }

// Adds one note of the layer into `out`, starting at sample `start`; with `wrap` the
// samples past the end come back in at the beginning.
void RenderNote(const SynthLayer& l, float semitones, std::vector<float>& out, size_t start, bool wrap, uint32_t seed) {
    const double rate = Synth::SampleRate;
    const double held = l.Duration;
    const auto length = static_cast<size_t>(std::ceil(LayerSeconds(l) * rate));
    // Coefficients of one-pole filters. A cutoff of 0 turns the filter off: lowA of 1 passes the
    // signal unchanged, and highA of 0 skips the high-pass step below.
    const double lowA = l.Lowpass > 0 ? 1.0 - std::exp(-TwoPi * l.Lowpass / rate) : 1.0;
    const double highA = l.Highpass > 0 ? 1.0 - std::exp(-TwoPi * l.Highpass / rate) : 0.0;
    NoiseSource noise(seed);
    const double baseFrequency = l.Frequency * std::exp2(semitones / 12.0);
    const bool moves = l.Slide != 0 || (l.VibratoHz > 0 && l.VibratoSemitones > 0);
    double phase = 0, low = 0, high = 0;
    float heldNoise = noise.Next();
    for (size_t i = 0; i < length; ++i) {
        // With wrap, sample 1005 of a 1000-sample loop lands on 5; without it, the rest of the
        // note is cut.
        size_t at = start + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        const double t = static_cast<double>(i) / rate;
        double frequency = baseFrequency;
        if (moves) {
            const double glide = held > 0 ? l.Slide * std::min(t / held, 1.0) : 0.0;
            const double vibrato = l.VibratoHz > 0 ? l.VibratoSemitones * std::sin(TwoPi * l.VibratoHz * t) : 0.0;
            frequency = baseFrequency * std::exp2((glide + vibrato) / 12.0);
        }
        double s = 0;
        switch (l.Wave) {
            case Waveform::Sine: s = std::sin(TwoPi * phase); break;
            case Waveform::Triangle: s = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            case Waveform::Square: s = phase < l.Duty ? 1.0 : -1.0; break;
            case Waveform::Saw: s = 2.0 * phase - 1.0; break;
            case Waveform::Noise: s = heldNoise; break;
        }
        phase += frequency / rate;
        // Noise keeps its value for one cycle, so the frequency sets how fast it changes; at
        // frequency 0 the phase stands still and a new value is drawn for each sample. Using floor
        // rather than subtracting 1 handles steps longer than a cycle.
        if (phase >= 1.0 || l.Frequency <= 0) {
            phase -= std::floor(phase);
            if (l.Wave == Waveform::Noise) heldNoise = noise.Next();
        }
        low += lowA * (s - low);
        double y = low;
        if (highA > 0) {
            high += highA * (y - high);
            y -= high;
        }
        out[at] += static_cast<float>(y * l.Volume * Envelope(l, t, held));
    }
}

void RenderLayer(const SynthLayer& l, std::vector<float>& out, bool wrap, uint32_t seed) {
    const auto startOf = [&](double seconds) { return static_cast<size_t>(std::llround(seconds * Synth::SampleRate)); };
    if (l.Notes.empty()) {
        RenderNote(l, 0, out, startOf(l.Start), wrap, seed);
        return;
    }
    // Notes 0, 4, 7 spaced 0.1 s apart begin at Start, 0.1 s and 0.2 s after it. The seed offset
    // gives their noise different sequences.
    for (size_t n = 0; n < l.Notes.size(); ++n)
        RenderNote(l, l.Notes[n], out, startOf(l.Start + l.NoteSpacing * static_cast<double>(n)), wrap,
                   seed + static_cast<uint32_t>(n) * 7919u);
}

double LayerEnd(const SynthLayer& l) {
    const double spread = l.Notes.empty() ? 0.0 : l.NoteSpacing * static_cast<double>(l.Notes.size() - 1);
    return l.Start + spread + LayerSeconds(l);
}

// Mean removed and the peak brought to `peak`; a sound with nothing in it is an error.
void Finish(std::vector<float>& samples, float peak, const char* what) {
    // The mean goes first because removing it changes the peak, which is then measured afresh. The
    // silence check also keeps the division by the peak from blowing up. A peak of 2.0 and a
    // target of 0.5 give a gain of 0.25.
    const AudioLevels before = AudioLevels::Of(samples);
    for (float& s : samples) s -= before.Dc;
    const AudioLevels levels = AudioLevels::Of(samples);
    if (levels.Peak <= 1e-6f) throw std::invalid_argument(std::string("the ") + what + " renders to silence");
    const float gain = std::min(peak, Synth::MaxPeak) / levels.Peak;
    for (float& s : samples) s *= gain;
}

}  // namespace

AudioBuffer Synth::Render(const SoundPatch& patch) {
    if (patch.Layers.empty()) throw std::invalid_argument("a sound needs at least one layer");
    double seconds = 0;
    for (const SynthLayer& l : patch.Layers) seconds = std::max(seconds, LayerEnd(l));
    if (seconds > MaxSeconds) throw std::invalid_argument("a sound may last at most 60 s");
    AudioBuffer buffer;
    buffer.SampleRate = SampleRate;
    // The spare sample covers rounding: a start and a length of 0.5 samples each round up to 1,
    // making 2, while their sum of 1 needs no rounding.
    buffer.Samples.assign(static_cast<size_t>(std::ceil(seconds * SampleRate)) + 1, 0.0f);
    for (size_t i = 0; i < patch.Layers.size(); ++i)
        RenderLayer(patch.Layers[i], buffer.Samples, false, static_cast<uint32_t>(i + 1));
    Finish(buffer.Samples, patch.Peak, "sound");
    // Ramps at both ends: whatever the layers do, the sound starts and ends at rest.
    const auto ramp = std::min(buffer.Samples.size() / 2, static_cast<size_t>(EdgeRampSeconds * SampleRate));
    // Must come after Finish, whose shift by the mean would move the ends off zero again. Limiting
    // the ramp to half the length keeps the two from overlapping.
    for (size_t i = 0; i < ramp; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(ramp);
        buffer.Samples[i] *= g;
        buffer.Samples[buffer.Samples.size() - 1 - i] *= g;
    }
    return buffer;
}

int MusicPatch::LoopSteps() const {
    int steps = 0;
    for (const MusicTrack& t : Tracks) steps = std::max(steps, t.Steps);
    return steps;
}

AudioBuffer Synth::Render(const MusicPatch& patch) {
    const int loopSteps = patch.LoopSteps();
    if (loopSteps <= 0) throw std::invalid_argument("a music loop needs at least one step");
    const double stepSeconds = patch.StepSeconds();
    if (loopSteps * stepSeconds > MaxSeconds) throw std::invalid_argument("a music loop may last at most 60 s");
    AudioBuffer buffer;
    buffer.SampleRate = SampleRate;
    // Exactly the loop's length, with no room for tails, since RenderLayer wraps them.
    buffer.Samples.assign(static_cast<size_t>(std::llround(loopSteps * stepSeconds * SampleRate)), 0.0f);
    uint32_t seed = 1;
    for (const MusicTrack& track : patch.Tracks) {
        // With 0 steps the repeat loop below would not end.
        if (track.Steps <= 0) continue;
        for (int repeat = 0; repeat * track.Steps < loopSteps; ++repeat)
            for (const MusicNote& note : track.Notes) {
                // The pattern decides pitch, start and length; the rest is the instrument's. At
                // 0.125 s per step, a note at step 3 in the second pass of an 8-step track starts
                // at step 11, or 1.375 s, and a length of 2 with gate 0.8 is held 0.2 s.
                SynthLayer layer = track.Instrument;
                layer.Notes.clear();
                layer.Frequency = note.Frequency;
                layer.Start = static_cast<float>((repeat * track.Steps + note.Step) * stepSeconds);
                layer.Duration = static_cast<float>(note.Length * stepSeconds * track.Gate);
                // A new seed per note keeps repeated noise hits from sounding identical.
                RenderLayer(layer, buffer.Samples, true, seed++);
            }
    }
    // No edge ramps here: they would put a dip where the loop joins.
    Finish(buffer.Samples, patch.Peak, "music loop");
    return buffer;
}

// ---- designer records ----------------------------------------------------------------

float Synth::NoteFrequency(const std::string& note) {
    static constexpr int Semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const auto bad = [&] { return std::invalid_argument("'" + note + "' is not a note such as A4, C#3 or Bb2"); };
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') throw bad();
    int pitch = Semitone[note[0] - 'A'];
    size_t i = 1;
    // An accidental may leave 0..11: Cb4 has pitch -1 and comes out as 59, the same as B3.
    if (note[i] == '#') ++pitch, ++i;
    else if (note[i] == 'b') --pitch, ++i;
    if (i >= note.size()) throw bad();
    int octave = 0;
    try {
        size_t used = 0;
        octave = std::stoi(note.substr(i), &used);
        // stoi stops at the first character it can't use, so "A4x" would pass as A4 without this
        // check.
        if (i + used != note.size()) throw bad();
    } catch (const std::logic_error&) {
        throw bad();
    }
    if (octave < -1 || octave > 9) throw bad();
    // MIDI numbering: A4 is 12 * 5 + 9 = 69, which gives 440 Hz; 12 steps up double it.
    const int midi = 12 * (octave + 1) + pitch;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

namespace {

// Reads one JSON object and remembers the field names it was asked for, so that NoOthers can
// reject the rest; call that last, after the optional fields too. It keeps a reference, so the
// JSON must outlive the Reader. Errors start with _where, the path to the object.
class Reader {
public:
    Reader(const nlohmann::json& object, std::string where) : _object(object), _where(std::move(where)) {
        if (!_object.is_object()) Fail("", "expected an object");
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw AssetError(_where + (field.empty() ? "" : ": field '" + field + "'") + ": " + what);
    }

    // A missing field leaves value alone, so the caller's default stands.
    void Number(const char* field, float& value, float min, float max) {
        _known.push_back(field);
        const auto it = _object.find(field);
        if (it == _object.end()) return;
        if (!it->is_number()) Fail(field, "expected a number");
        const double v = it->get<double>();
        if (!(v >= min && v <= max)) {
            std::ostringstream range;
            range << v << " is outside " << min << ".." << max;
            Fail(field, range.str());
        }
        value = static_cast<float>(v);
    }

    const nlohmann::json* Member(const char* field) {
        _known.push_back(field);
        const auto it = _object.find(field);
        return it == _object.end() ? nullptr : &*it;
    }

    // A member nobody reads is a typo more often than not.
    void NoOthers() const {
        for (const auto& [key, value] : _object.items())
            if (std::find(_known.begin(), _known.end(), key) == _known.end()) Fail(key, "is not a known field");
    }

    const std::string& Where() const { return _where; }

private:
    const nlohmann::json& _object;
    std::string _where;
    std::vector<std::string> _known;
};

Waveform ReadWave(Reader& r, const nlohmann::json* v) {
    if (!v) return Waveform::Sine;
    static const std::pair<const char*, Waveform> names[] = {{"sine", Waveform::Sine},
                                                             {"triangle", Waveform::Triangle},
                                                             {"square", Waveform::Square},
                                                             {"saw", Waveform::Saw},
                                                             {"noise", Waveform::Noise}};
    if (v->is_string())
        for (const auto& [name, wave] : names)
            if (v->get<std::string>() == name) return wave;
    r.Fail("wave", v->dump() + " is not one of sine, triangle, square, saw, noise");
}

// The fields of one layer; `forMusic` leaves out what the notes of a track decide.
SynthLayer ReadLayer(const nlohmann::json& record, const std::string& where, bool forMusic) {
    Reader r(record, where);
    SynthLayer l;
    l.Wave = ReadWave(r, r.Member("wave"));
    // For music these come from the pattern, so an instrument that names them is refused by
    // NoOthers as having unknown fields.
    if (!forMusic) {
        r.Number("start", l.Start, 0, Synth::MaxSeconds);
        r.Number("duration", l.Duration, 0.001f, Synth::MaxSeconds);
    }
    r.Number("frequency", l.Frequency, 0, 20000);
    r.Number("slide", l.Slide, -96, 96);
    r.Number("attack", l.Attack, 0, 10);
    r.Number("decay", l.Decay, 0, 10);
    r.Number("sustain", l.Sustain, 0, 1);
    r.Number("release", l.Release, 0, 10);
    r.Number("volume", l.Volume, 0, 1);
    r.Number("duty", l.Duty, 0.01f, 0.99f);
    r.Number("vibratoHz", l.VibratoHz, 0, 50);
    r.Number("vibratoSemitones", l.VibratoSemitones, 0, 12);
    r.Number("lowpass", l.Lowpass, 0, 20000);
    r.Number("highpass", l.Highpass, 0, 20000);
    if (!forMusic) {
        r.Number("noteSpacing", l.NoteSpacing, 0, 10);
        if (const nlohmann::json* notes = r.Member("notes")) {
            if (!notes->is_array()) r.Fail("notes", "expected a list of semitones");
            for (const auto& n : *notes) {
                if (!n.is_number() || std::fabs(n.get<double>()) > 48) r.Fail("notes", "expected semitones within -48..48");
                l.Notes.push_back(n.get<float>());
            }
        }
    }
    r.NoOthers();
    return l;
}

// "C4 - - . E4 x | G4": a note starts a note, "-" holds the one before, "." is a rest,
// "x" plays the instrument's own frequency (drums); "|" only helps the eye.
void ReadPattern(Reader& r, const std::string& text, MusicTrack& track, float ownFrequency) {
    // For "C4 - - . E4 x" this stores C4 at step 0 with length 3, E4 at step 4 and x at step 5,
    // and sets Steps to 6. Bars are skipped before the step is counted.
    std::istringstream words(text);
    std::string word;
    int step = 0;
    while (words >> word) {
        if (word == "|") continue;
        if (word == "-") {
            // A hold must touch the end of the note before it: in "C4 . -" the note ends at step 1
            // while the hold is at 2, so it fails.
            if (track.Notes.empty() || track.Notes.back().Step + track.Notes.back().Length != step)
                r.Fail("steps", "'-' at step " + std::to_string(step) + " holds no note");
            ++track.Notes.back().Length;
        } else if (word == ".") {
        } else if (word == "x") {
            track.Notes.push_back({step, 1, ownFrequency});
        } else {
            try {
                track.Notes.push_back({step, 1, Synth::NoteFrequency(word)});
            } catch (const std::invalid_argument& e) {
                r.Fail("steps", std::string("step ") + std::to_string(step) + ": " + e.what());
            }
        }
        ++step;
    }
    if (step == 0) r.Fail("steps", "the pattern has no steps");
    track.Steps = step;
}

}  // namespace

SoundPatch Synth::ReadSound(const nlohmann::json& record, const std::string& where) {
    Reader r(record, where);
    SoundPatch patch;
    r.Number("peak", patch.Peak, 0.01f, MaxPeak);
    const nlohmann::json* layers = r.Member("layers");
    if (!layers || !layers->is_array() || layers->empty()) r.Fail("layers", "expected a list of at least one layer");
    for (size_t i = 0; i < layers->size(); ++i)
        patch.Layers.push_back(ReadLayer((*layers)[i], where + ": layers[" + std::to_string(i) + "]", false));
    r.NoOthers();
    return patch;
}

MusicPatch Synth::ReadMusic(const nlohmann::json& record, const std::string& where) {
    Reader r(record, where);
    MusicPatch patch;
    r.Number("bpm", patch.Bpm, 30, 300);
    // Read as a float because Number handles floats; 2.5 is cut to 2, differs when converted back
    // and is refused.
    float stepsPerBeat = static_cast<float>(patch.StepsPerBeat);
    r.Number("stepsPerBeat", stepsPerBeat, 1, 16);
    patch.StepsPerBeat = static_cast<int>(stepsPerBeat);
    if (static_cast<float>(patch.StepsPerBeat) != stepsPerBeat) r.Fail("stepsPerBeat", "expected a whole number");
    r.Number("peak", patch.Peak, 0.01f, MaxPeak);
    const nlohmann::json* tracks = r.Member("tracks");
    if (!tracks || !tracks->is_array() || tracks->empty()) r.Fail("tracks", "expected a list of at least one track");
    for (size_t i = 0; i < tracks->size(); ++i) {
        const std::string at = where + ": tracks[" + std::to_string(i) + "]";
        Reader t((*tracks)[i], at);
        MusicTrack track;
        t.Member("name");  // for the designer's eye only
        const nlohmann::json* instrument = t.Member("instrument");
        if (!instrument) t.Fail("instrument", "is missing");
        // Read before the steps, because an x in the pattern takes the instrument's frequency.
        track.Instrument = ReadLayer(*instrument, at + ": instrument", true);
        t.Number("gate", track.Gate, 0.05f, 4);
        const nlohmann::json* steps = t.Member("steps");
        if (!steps || !steps->is_string()) t.Fail("steps", "expected a pattern such as \"C4 - . E4\"");
        ReadPattern(t, steps->get<std::string>(), track, track.Instrument.Frequency);
        t.NoOthers();
        patch.Tracks.push_back(std::move(track));
    }
    // Tracks of 4 or 8 steps fit a loop of 16; one of 12 would run to step 24 on its second pass
    // and wrap over its own beginning. ReadPattern refuses empty patterns, so the divisor is at
    // least 1.
    const int loop = patch.LoopSteps();
    for (size_t i = 0; i < patch.Tracks.size(); ++i)
        if (loop % patch.Tracks[i].Steps != 0)
            r.Fail("tracks", "track " + std::to_string(i) + " has " + std::to_string(patch.Tracks[i].Steps) +
                                 " steps, which does not divide the loop's " + std::to_string(loop));
    r.NoOthers();
    return patch;
}

AudioBuffer Synth::RenderRecord(const nlohmann::json& record, const std::string& where) {
    // A record with tracks is music; anything else goes to ReadSound, whose Reader reports a
    // non-object.
    const bool music = record.is_object() && record.contains("tracks");
    try {
        return music ? Render(ReadMusic(record, where)) : Render(ReadSound(record, where));
    } catch (const AssetError&) {
        // Already carries its place, so it passes unchanged; the handler below adds the place to
        // errors from rendering.
        throw;
    } catch (const std::invalid_argument& e) {
        throw AssetError(where + ": " + e.what());
    }
}

}  // namespace Velmora::Platform

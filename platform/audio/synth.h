#pragma once
// The game's own small synthesiser: every effect and the music loop are made from
// numbers in assets/Audio, not from recordings. A sound is a few layers, each one
// oscillator (sine, triangle, square, saw or noise) under an attack-decay-sustain-release
// envelope, with an optional pitch slide, vibrato, a run of notes and two gentle
// filters. A music loop is tracks of such notes on a step grid; notes that ring past the
// end of the loop come back in at its start, so the loop joins without a seam.
//
// Every rendered sound is made safe to play: no offset (mean removed), ramps at both
// ends of an effect, and the peak scaled to the sound's own `peak` (at most MaxPeak).
#include "platform/audio/audio_buffer.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Velmora::Platform {

enum class Waveform { Sine = 0, Triangle = 1, Square = 2, Saw = 3, Noise = 4 };

struct SynthLayer {
    Waveform Wave = Waveform::Sine;
    float Start = 0;          // seconds after the sound begins
    float Duration = 0.1f;    // seconds the note is held, before its release
    float Frequency = 440;    // Hz; for noise the rate new values are drawn (0: every sample)
    float Slide = 0;          // semitones the pitch glides over the held duration
    float Attack = 0.005f;    // seconds from silence to full
    float Decay = 0.05f;      // seconds from full down to the sustain level
    float Sustain = 0.6f;     // level held until the release, 0..1
    float Release = 0.05f;    // seconds from the held level to silence
    float Volume = 0.5f;      // 0..1
    float Duty = 0.5f;        // share of a square wave's period spent high
    float VibratoHz = 0;
    float VibratoSemitones = 0;
    float Lowpass = 0;        // Hz, 0: open
    float Highpass = 0;       // Hz, 0: open
    std::vector<float> Notes;  // semitones over Frequency, played one after another
    float NoteSpacing = 0.08f;  // seconds between the starts of those notes
};

struct SoundPatch {
    std::vector<SynthLayer> Layers;
    float Peak = 0.6f;
};

struct MusicNote {
    int Step = 0;        // where it starts on the grid
    int Length = 1;      // steps it is held
    float Frequency = 0; // Hz
};

struct MusicTrack {
    SynthLayer Instrument;   // Start, Duration, Frequency and Notes come from each note
    float Gate = 0.8f;       // share of a note's steps it is held before its release
    int Steps = 0;           // the pattern's length; a shorter pattern repeats
    std::vector<MusicNote> Notes;
};

struct MusicPatch {
    float Bpm = 120;
    int StepsPerBeat = 2;
    float Peak = 0.3f;
    std::vector<MusicTrack> Tracks;

    int LoopSteps() const;
    double StepSeconds() const { return 60.0 / Bpm / StepsPerBeat; }
};

class Synth {
public:
    static constexpr int SampleRate = 44100;
    static constexpr float MaxPeak = 0.8f;
    static constexpr float MinAttack = 0.002f;   // shorter would click
    static constexpr float MinRelease = 0.005f;
    static constexpr float EdgeRampSeconds = 0.002f;
    static constexpr float MaxSeconds = 60.0f;

    static AudioBuffer Render(const SoundPatch& patch);
    static AudioBuffer Render(const MusicPatch& patch);

    // Designer records; a bad value throws AssetError naming `where` and the field.
    static SoundPatch ReadSound(const nlohmann::json& record, const std::string& where);
    static MusicPatch ReadMusic(const nlohmann::json& record, const std::string& where);
    // A record with "tracks" is a music loop, else an effect: read and rendered.
    static AudioBuffer RenderRecord(const nlohmann::json& record, const std::string& where);
    // "A4" -> 440; "C#3", "Db3", "C-1".."G9". Throws std::invalid_argument for anything else.
    static float NoteFrequency(const std::string& note);
};

}  // namespace Velmora::Platform

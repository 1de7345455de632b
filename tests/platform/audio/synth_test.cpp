// The synthesiser on the shipped sound records and on broken ones.
#include "platform/assets/asset_database.h"
#include "platform/assets/asset_error.h"
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velmora::Platform;

TEST(Synth, EveryShippedSoundIsShortCleanAndBelowThePeakLimit) {
    AssetDatabase assets(VELMORA_ASSET_ROOT);
    const auto paths = assets.List("Audio");
    // Stops here when the listing comes back short, since an empty one would let the loop below
    // pass without checking a sound.
    ASSERT_GE(paths.size(), 18u) << "the effects and the play loop";
    for (const std::string& path : paths) {
        const AudioBuffer sound = Synth::RenderRecord(assets.LoadJson(path), path);
        const AudioLevels levels = AudioLevels::Of(sound.Samples);
        EXPECT_LE(levels.Peak, Synth::MaxPeak + 1e-6f) << path;
        EXPECT_GT(levels.Rms, 0.02f) << path << " is close to silent";
        EXPECT_LT(std::fabs(levels.Dc), 0.002f) << path << " has an offset";
        // The path alone picks the rules: a name containing "Music/" is held to those of a loop,
        // any other to those of a short effect.
        const bool music = path.find("Music/") != std::string::npos;
        if (music) {
            // The loop's end runs into its start without a jump.
            EXPECT_LT(std::fabs(sound.Samples.back() - sound.Samples.front()), 0.05f) << path;
            EXPECT_GT(sound.Seconds(), 8.0) << path;
        } else {
            EXPECT_LT(sound.Seconds(), 1.5) << path << " is too long for an effect";
            EXPECT_LT(std::fabs(sound.Samples.front()), 1e-3f) << path << " starts with a click";
            EXPECT_LT(std::fabs(sound.Samples.back()), 1e-3f) << path << " ends with a click";
        }
    }
}

TEST(Synth, ASoundRendersTheSameEveryTime) {
    // Noise is the wave whose samples could differ from one render to the next. The two calls pass
    // different names and compare samples exactly, so neither a changing seed nor the name may
    // reach the sound.
    const nlohmann::json record = nlohmann::json::parse(R"({"layers": [{"wave": "noise", "duration": 0.05}]})");
    EXPECT_EQ(Synth::RenderRecord(record, "a").Samples, Synth::RenderRecord(record, "b").Samples);
}

TEST(Synth, APitchSlideEndsWhereItWasSent) {
    // A sine from 440 Hz up an octave: the last held cycles are twice as short as the first.
    SoundPatch patch;
    SynthLayer l;
    l.Duration = 0.5f;
    l.Frequency = 440;
    l.Slide = 12;
    l.Attack = 0.002f;
    l.Decay = 0;
    l.Sustain = 1;
    patch.Layers = {l};
    const AudioBuffer sound = Synth::Render(patch);
    // Counts sign changes between neighbouring samples from one time to another, in seconds. It
    // reads the sample after i, so the sound must run past the end of the window.
    const auto crossings = [&](double from, double to) {
        int n = 0;
        for (auto i = static_cast<size_t>(from * sound.SampleRate); i < static_cast<size_t>(to * sound.SampleRate); ++i)
            n += (sound.Samples[i] < 0) != (sound.Samples[i + 1] < 0);
        return n;
    };
    // A cycle crosses zero twice, so 45 crossings in 0.05 s make 22.5 cycles, or 450 Hz. One
    // crossing more or less moves the result by 10 Hz, which the tolerances have to absorb.
    const double startHz = crossings(0.0, 0.05) / 2.0 / 0.05;
    const double endHz = crossings(0.45, 0.5) / 2.0 / 0.05;
    // Each window gives an average over a moving pitch: the first lies a little above 440 Hz, the
    // last a little below 880 Hz.
    EXPECT_NEAR(startHz, 450, 30);
    EXPECT_NEAR(endHz, 860, 40);
}

TEST(Synth, NoteNamesGiveTheirPitch) {
    const struct { const char* note; float hz; } cases[] = {
        {"A4", 440.0f}, {"C4", 261.63f}, {"A#4", 466.16f}, {"Bb4", 466.16f}, {"C-1", 8.18f}, {"G9", 12543.85f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Synth::NoteFrequency(c.note), c.hz, 0.01f) << c.note;
    // Each string breaks a rule: an unknown letter, a missing octave, a note above G9, a
    // lower-case letter or trailing text.
    for (const char* bad : {"H4", "A", "C#", "A10", "a4", "C4x", "Cb"})
        EXPECT_THROW(Synth::NoteFrequency(bad), std::invalid_argument) << bad;
}

TEST(Synth, ABadRecordIsRefusedNamingTheAssetAndTheField) {
    // Steps count from 0 in the messages: in "C4 . - E4" the '-' is step 2, and it has nothing to
    // hold because the '.' before it is no note.
    const struct { const char* record; const char* says; } cases[] = {
        {R"({"layers": [{"wave": "sinus"}]})", "layers[0]: field 'wave'"},
        {R"({"layers": [{"frequncy": 440}]})", "field 'frequncy': is not a known field"},
        {R"({"peak": 0.95, "layers": [{}]})", "field 'peak': 0.95 is outside"},
        {R"({"layers": []})", "field 'layers'"},
        {R"({"layers": [{"volume": "loud"}]})", "field 'volume': expected a number"},
        {R"({"layers": [{"volume": 0}]})", "renders to silence"},
        {R"({"tracks": [{"instrument": {}, "steps": "C4 . - E4"}]})", "'-' at step 2 holds no note"},
        {R"({"tracks": [{"instrument": {}, "steps": "C4 H4"}]})", "step 1: 'H4' is not a note"},
        {R"({"tracks": [{"instrument": {}, "steps": "C4 . ."}, {"instrument": {}, "steps": "x ."}]})",
         "track 1 has 2 steps, which does not divide the loop's 3"},
        {R"({"tracks": [{"instrument": {"duration": 1}, "steps": "C4"}]})", "field 'duration': is not a known field"},
    };
    for (const auto& c : cases) {
        try {
            Synth::RenderRecord(nlohmann::json::parse(c.record), "Audio/Effects/Test");
            ADD_FAILURE() << c.record << " was accepted";
        } catch (const AssetError& e) {
            const std::string message = e.what();
            // rfind with position 0 looks at the start alone, so 0 means that the message begins
            // with the asset's name.
            EXPECT_EQ(message.rfind("Audio/Effects/Test", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

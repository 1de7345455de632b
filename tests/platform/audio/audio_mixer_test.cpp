// The mixer's real mixing code, rendered into buffers with no sound card.
#include "platform/assets/asset_database.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Velmora::Platform;

namespace {

// Output rate in frames per second. Tone buffers use 44100 instead, so playing them also exercises
// the rate conversion.
constexpr int Rate = 48000;

// Shipped sounds are JSON records which the synth turns into samples, so a change to a record can
// change the levels measured below.
AudioBuffer Shipped(const std::string& path) {
    AssetDatabase assets(VELMORA_ASSET_ROOT);
    return Synth::RenderRecord(assets.LoadJson(path), path);
}

// A constant level and not a wave: output samples then show the gain directly, and any jump
// between them comes from the mixer.
AudioBuffer Tone(double seconds, float level = 0.5f) {
    AudioBuffer b;
    b.SampleRate = 44100;
    b.Samples.assign(static_cast<size_t>(seconds * b.SampleRate), level);
    return b;
}

// `seconds` of the mixer's stereo output, rendered in device-sized pieces.
std::vector<float> RenderSeconds(AudioMixer& mixer, double seconds) {
    // The frame count is cut to a whole number before doubling, so the buffer always holds
    // complete left and right pairs.
    std::vector<float> out(static_cast<size_t>(seconds * Rate) * 2);
    // `at` counts floats and Render counts frames, hence the factor of two. For 0.05 seconds, 2400
    // frames go out as 1024, 1024 and 352.
    for (size_t at = 0; at < out.size(); at += 2 * 1024)
        mixer.Render(out.data() + at, std::min<size_t>(1024, (out.size() - at) / 2));
    return out;
}

// Frames until the output stays at zero.
size_t HeardFrames(const std::vector<float>& stereo) {
    // Scans backwards over the left channel only. If the last nonzero left sample is at index 4, i
    // is 6 and the result is 3 frames; silence gives 0.
    for (size_t i = stereo.size(); i >= 2; i -= 2)
        if (stereo[i - 2] != 0.0f) return i / 2;
    return 0;
}

}  // namespace

TEST(AudioMixer, AShortMixIsHeardWithoutClippingAndIsSilentWithBothBusesMuted) {
    AudioMixer mixer(Rate);
    const SoundId music = mixer.Load("PlayLoop", Shipped("Audio/Music/PlayLoop"));
    const SoundId chip = mixer.Load("ChipCollected", Shipped("Audio/Effects/ChipCollected"));
    const SoundId win = mixer.Load("SlotWinBig", Shipped("Audio/Effects/SlotWinBig"));
    const SoundId group = mixer.Load("GroupCollected", Shipped("Audio/Effects/GroupCollected"));
    mixer.PlayMusic(music, 0.8f);
    // A busy moment: a win fanfare over a run of pickups and a group, all at once.
    mixer.PlayOneShot(win, 1, 1);
    mixer.PlayOneShot(group, 1, 1);
    // Each pickup is two semitones above the last, from pitch 1 up to 2^(10/12), about 1.78.
    for (int i = 0; i < 6; ++i) mixer.PlayOneShot(chip, 1, std::exp2(i * 2 / 12.0f));
    const std::vector<float> mix = RenderSeconds(mixer, 1.0);
    const AudioLevels levels = AudioLevels::Of(mix);
    EXPECT_GT(levels.Rms, 0.05f) << "the mix is nearly silent";
    EXPECT_LT(levels.Peak, 1.0f) << "the mix clips";
    // The level checks alone might miss a NaN. ASSERT stops at the first bad sample instead of
    // reporting up to 96000.
    for (float s : mix) ASSERT_TRUE(std::isfinite(s));

    mixer.SetBusMuted(AudioBus::Effects, true);
    mixer.SetBusMuted(AudioBus::Music, true);
    // Started after the mute, so a new sound on a muted bus must stay silent too.
    mixer.PlayOneShot(win, 1, 1);
    RenderSeconds(mixer, AudioMixer::BusRampSeconds * 2);  // the ramp down
    const AudioLevels muted = AudioLevels::Of(RenderSeconds(mixer, 0.5));
    EXPECT_EQ(muted.Peak, 0.0f);
}

TEST(AudioMixer, AMuteRampsDownInsteadOfCuttingOff) {
    AudioMixer mixer(Rate);
    mixer.PlayMusic(mixer.Load("Hum", Tone(2.0)), 1.0f);
    // Lets the music reach its full level of 0.5, so that the fall measured next belongs to the
    // mute alone.
    RenderSeconds(mixer, 0.2);
    mixer.SetBusMuted(AudioBus::Music, true);
    const std::vector<float> out = RenderSeconds(mixer, 0.05);
    float largestStep = 0;
    // Compares each left sample with the previous left one. Falling from above 0.4 to zero in
    // steps below 0.01 takes more than 40 frames.
    for (size_t i = 2; i < out.size(); i += 2) largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 2]));
    EXPECT_GT(out[0], 0.4f) << "the mute should start from full";
    EXPECT_LT(largestStep, 0.01f) << "the mute jumps: a click";
    EXPECT_EQ(out.back(), 0.0f);
}

TEST(AudioMixer, PitchChangesHowLongAOneShotIsHeard) {
    // Expected time is the tone's 0.2 seconds divided by the pitch. The 0.6 seconds rendered leave
    // room for the longest, 0.4.
    const struct { float pitch; double seconds; } cases[] = {{1.0f, 0.2}, {2.0f, 0.1}, {0.5f, 0.4}};
    for (const auto& c : cases) {
        AudioMixer mixer(Rate);
        mixer.PlayOneShot(mixer.Load("Beep", Tone(0.2)), 1.0f, c.pitch);
        const double heard = static_cast<double>(HeardFrames(RenderSeconds(mixer, 0.6))) / Rate;
        EXPECT_NEAR(heard, c.seconds, 0.002) << "pitch " << c.pitch;
    }
}

TEST(AudioMixer, MusicLoopsUntilStoppedThenFadesOut) {
    AudioMixer mixer(Rate);
    const SoundId loop = mixer.Load("Loop", Tone(0.25, 0.3f));
    mixer.PlayMusic(loop, 1.0f);
    const std::vector<float> playing = RenderSeconds(mixer, 1.0);
    EXPECT_NEAR(playing[playing.size() - 2], 0.3f, 1e-3f) << "the loop should still play after four rounds";
    mixer.PlayMusic(loop, 1.0f);  // already playing: no restart, no fade
    // A restart with a fade-in would make this first sample lower than 0.3.
    EXPECT_NEAR(RenderSeconds(mixer, 0.01)[0], 0.3f, 1e-3f);
    mixer.StopMusic();
    // Renders slightly past the fade, so both its length and the silence after it can be checked.
    const std::vector<float> stopping = RenderSeconds(mixer, AudioMixer::MusicFadeOutSeconds + 0.05);
    EXPECT_EQ(stopping.back(), 0.0f);
    EXPECT_NEAR(static_cast<double>(HeardFrames(stopping)) / Rate, AudioMixer::MusicFadeOutSeconds, 0.01);
}

TEST(AudioMixer, MoreOneShotsThanVoicesStayBoundedAndLoud) {
    AudioMixer mixer(Rate);
    const SoundId beep = mixer.Load("Beep", Tone(0.5, 0.2f));
    for (int i = 0; i < AudioMixer::VoiceCount * 3; ++i) mixer.PlayOneShot(beep, 1, 1);
    // 0.1 seconds is shorter than the 0.5 second tone, so the voices are still sounding together
    // while the peak is measured.
    const AudioLevels levels = AudioLevels::Of(RenderSeconds(mixer, 0.1));
    // 24 voices of 0.2 would sum to 4.8: the limiter bends them under 1.
    EXPECT_GT(levels.Peak, 0.9f);
    EXPECT_LT(levels.Peak, 1.0f);
}

TEST(AudioMixer, LoadingIsCheckedAndNamesKeepTheirIds) {
    AudioMixer mixer(Rate);
    const SoundId a = mixer.Load("A", Tone(0.1));
    // A caller may keep an id across a reload, since it belongs to the name and not to the buffer.
    EXPECT_EQ(mixer.Load("A", Tone(0.2)), a) << "a reload replaces the buffer under the same id";
    EXPECT_EQ(mixer.Find("A"), a);
    EXPECT_EQ(mixer.Find("B"), NoSound);
    EXPECT_THROW(mixer.Load("", Tone(0.1)), std::invalid_argument);
    EXPECT_THROW(mixer.Load("Empty", AudioBuffer{}), std::invalid_argument);
    AudioBuffer noRate = Tone(0.1);
    noRate.SampleRate = 0;
    EXPECT_THROW(mixer.Load("NoRate", noRate), std::invalid_argument);
    // Unknown ids and silly values play nothing.
    mixer.PlayOneShot(NoSound, 1, 1);
    mixer.PlayOneShot(a + 7, 1, 1);
    // Pitch 0 would never advance through the buffer, so it must not sound or hold a constant
    // level.
    mixer.PlayOneShot(a, 1, 0);
    EXPECT_EQ(AudioLevels::Of(RenderSeconds(mixer, 0.05)).Peak, 0.0f);
}

TEST(AudioMixer, PlaysThatNobodyRendersAreDroppedNotQueuedForever) {
    AudioMixer mixer(Rate);
    const SoundId beep = mixer.Load("Beep", Tone(0.1));
    // Nothing renders in between, so no command is taken out. Of CommandCapacity + 10 plays 11 are
    // dropped, so one fewer than CommandCapacity fit in the queue.
    for (int i = 0; i < AudioMixer::CommandCapacity + 10; ++i) mixer.PlayOneShot(beep, 1, 1);
    EXPECT_EQ(mixer.DroppedCommands(), 11u);
}

// The sound service on its own: a silent device that keeps the calls, a profile with
// switches, and a clock the test moves.
#include "game/audio/audio_manager.h"
#include "game/profile/ipreferences_manager.h"
#include "platform/app/clock.h"
#include "platform/assets/asset_database.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/silent_audio_device.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace Velmora;
using Platform::AudioBus;
using Platform::AudioCall;

namespace {

// The setters change memory only, and Save and Reset do nothing. Tests write `music` and `sound`
// directly, and the manager picks the change up at its next Tick.
struct Switches final : Game::IPreferencesManager {
    void Save() override {}
    void Reset() override {}
    bool Music() const override { return music; }
    void SetMusic(bool v) override { music = v; }
    bool Sound() const override { return sound; }
    void SetSound(bool v) override { sound = v; }
    bool Vibration() const override { return true; }
    void SetVibration(bool) override {}
    bool music = true, sound = true;
};

class AudioService : public ::testing::Test {
protected:
    // Takes the device interface so that the same set-up serves the silent device and the real
    // mixer. The sink is attached before Initialize, so problems met while loading land in `log`
    // as they happen.
    void Start(Platform::IAudioDevice& device) {
        manager = std::make_unique<Game::AudioManager>(device, assets, profile, clock, nullptr, nullptr);
        manager->SetLogSink([this](const std::string& line) { log.push_back(line); });
        manager->Initialize();
    }
    // In frames of at most 0.1 s: one long frame would advance game time by only a third of a second.
    void Wait(double seconds) {
        // The 1e-9 limit swallows rounding residue: taking 0.1 from 0.4 four times leaves about
        // 3e-17, which would otherwise cost a fifth frame. Wait(0) runs no frame at all.
        for (; seconds > 1e-9; seconds -= 0.1) clock.BeginFrame(std::min(seconds, 0.1));
    }

    Platform::AssetDatabase assets{VELMORA_ASSET_ROOT};
    Switches profile;
    Platform::Clock clock;
    Platform::SilentAudioDevice device;
    // Declared after the assets, profile, clock and device it is given references to, so it is
    // destroyed before them.
    std::unique_ptr<Game::AudioManager> manager;
    std::vector<std::string> log;
};

// Twelve semitones double the pitch: 1.0 gives 0, 2.0 gives 12, and 1.5 gives about 7.02, which
// the caller rounds to 7.
float Semitones(float pitch) { return 12.0f * std::log2(pitch); }

}  // namespace

TEST_F(AudioService, EveryEffectAndTheLoopAreLoadedFromTheirRecords) {
    Start(device);
    for (const char* name : Game::SoundEffectNames) EXPECT_GT(device.SecondsOf(name), 0.0) << name;
    EXPECT_GT(device.SecondsOf(Game::AudioManager::PlayMusicName), 8.0);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(AudioService, AQuickRunOfPickupsClimbsAndAPauseStartsAgain) {
    Start(device);
    // Each gap is the wait before its pickup. The 0.4 s one still continues the run (the fourth
    // step is 7) and the 0.6 s one ends it, so the limit lies somewhere between the two.
    const double gaps[] = {0, 0.1, 0.1, 0.4, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.6, 0.1};
    for (double gap : gaps) {
        Wait(gap);
        manager->PlayChipCollected();
    }
    std::vector<int> steps;
    for (const AudioCall& c : device.Calls())
        if (c.CallKind == AudioCall::Kind::OneShot) steps.push_back(static_cast<int>(std::lround(Semitones(c.Pitch))));
    // Up the scale and held at its top; a 0.6 s pause begins a new run.
    EXPECT_EQ(steps, (std::vector<int>{0, 2, 4, 7, 9, 12, 14, 16, 16, 16, 0, 2}));
}

TEST_F(AudioService, TheSlotsFanfareGrowsWithTheMultiplier) {
    Start(device);
    // Both sides of each border are covered: the sound changes between 2 and 3 and again between 4
    // and 5.
    const struct { int32_t multiplier; const char* sound; } cases[] = {
        {1, "SlotWinSmall"}, {2, "SlotWinSmall"}, {3, "SlotWin"}, {4, "SlotWin"}, {5, "SlotWinBig"}, {8, "SlotWinBig"},
    };
    for (const auto& c : cases) {
        device.ClearCalls();
        manager->PlaySlotWin(c.multiplier);
        EXPECT_EQ(device.OneShots(), std::vector<std::string>{c.sound}) << "x" << c.multiplier;
    }
}

TEST_F(AudioService, AChallengesStingerFollowsItsMood) {
    Start(device);
    using Mood = Game::ChallengeResultType;
    // Normal counts as a win here; only Sad gets the losing stinger.
    for (Mood mood : {Mood::Happy, Mood::Lucky, Mood::Normal, Mood::Sad}) manager->PlayChallengeResult(mood);
    EXPECT_EQ(device.OneShots(),
              (std::vector<std::string>{"ChallengeWin", "ChallengeWin", "ChallengeWin", "ChallengeLose"}));
}

TEST_F(AudioService, TheSwitchesMuteTheirBusAtOnceAndDropNewEffects) {
    Start(device);
    manager->StartMusic();
    EXPECT_EQ(device.PlayingMusic(), "PlayLoop");

    profile.sound = false;
    // The switch is read in Tick, so the bus is not expected to follow the profile before this
    // call.
    manager->Tick();
    EXPECT_TRUE(device.IsBusMuted(AudioBus::Effects));
    manager->Play(Game::SoundEffect::ButtonTap);
    EXPECT_TRUE(device.OneShots().empty());
    EXPECT_EQ(device.PlayingMusic(), "PlayLoop") << "the Sound switch leaves the music alone";

    profile.music = false;
    manager->Tick();
    EXPECT_TRUE(device.IsBusMuted(AudioBus::Music));
    // Switching music off stops the loop itself, whereas a full-screen ad only mutes the bus and
    // leaves the loop playing.
    EXPECT_EQ(device.PlayingMusic(), "");

    profile.sound = profile.music = true;
    manager->Tick();
    manager->Play(Game::SoundEffect::ButtonTap);
    // One tap and not two: the one played while the switch was off was dropped, not queued. The
    // loop also comes back without a second StartMusic, so the manager remembers that music was
    // wanted.
    EXPECT_EQ(device.OneShots(), std::vector<std::string>{"ButtonTap"});
    EXPECT_EQ(device.PlayingMusic(), "PlayLoop");
    EXPECT_FALSE(device.IsBusMuted(AudioBus::Effects));
}

TEST_F(AudioService, AFullScreenAdSilencesTheGameAndItsRewardSparklesOnceItHasGone) {
    Start(device);
    manager->StartMusic();
    // The ad events are handed straight to the manager. The mute is expected immediately, without
    // a Tick.
    manager->OnRewardedVideoShown("unit");
    EXPECT_TRUE(device.IsBusMuted(AudioBus::Effects));
    EXPECT_TRUE(device.IsBusMuted(AudioBus::Music));
    manager->Play(Game::SoundEffect::ButtonTap);
    // The reward arrives while the ad still covers the game, so its sound is held until the close.
    // The button tap before it is not held, which is why the list after the close has just
    // "AdReward".
    manager->OnRewardedVideoRewardReceived("unit", {}, {});
    EXPECT_TRUE(device.OneShots().empty());
    manager->OnRewardedVideoClosed("unit");
    EXPECT_EQ(device.OneShots(), std::vector<std::string>{"AdReward"});
    EXPECT_FALSE(device.IsBusMuted(AudioBus::Music));
    EXPECT_EQ(device.PlayingMusic(), "PlayLoop") << "the loop goes on under the ad";

    manager->OnInterstitialShown("unit");
    EXPECT_TRUE(device.IsBusMuted(AudioBus::Music));
    manager->OnInterstitialDismissed("unit");
    EXPECT_FALSE(device.IsBusMuted(AudioBus::Music));
}

TEST_F(AudioService, ASoundWithABadRecordStaysSilentAndIsReported) {
    Testing::TempFolder root;
    std::filesystem::create_directories(root.Path() / "Audio/Effects");
    std::ofstream(root.Path() / "Audio/Effects/ButtonTap.json") << R"({"layers": [{"wave": "sinus"}]})";
    Platform::AssetDatabase broken(root.Path());
    // Start is not used because this case needs another asset root and a sink attached only after
    // Initialize.
    manager = std::make_unique<Game::AudioManager>(device, broken, profile, clock, nullptr, nullptr);
    manager->Initialize();
    manager->SetLogSink([this](const std::string& line) { log.push_back(line); });
    ASSERT_FALSE(log.empty()) << "the problems met before the sink was set are kept for it";
    // This root holds no record for ChipCollected, so that effect is reported as well, ahead of
    // the malformed ButtonTap.
    EXPECT_NE(log[0].find("Sound 'ChipCollected' stays silent"), std::string::npos) << log[0];
    bool named = false;
    // The whole log is searched because the other sounds missing from this root add lines of their
    // own.
    for (const std::string& line : log) named = named || line.find("Audio/Effects/ButtonTap: layers[0]: field 'wave'") != std::string::npos;
    EXPECT_TRUE(named);
    manager->Play(Game::SoundEffect::ButtonTap);
    manager->StartMusic();
    EXPECT_TRUE(device.OneShots().empty());
    EXPECT_EQ(device.PlayingMusic(), "");
}

TEST_F(AudioService, OnTheRealMixerBothSwitchesOffMeanSilence) {
    Platform::AudioMixer mixer(48000);
    Start(mixer);
    manager->StartMusic();
    manager->Play(Game::SoundEffect::SlotWinBig);
    // Half a second of stereo: 24,000 frames of two samples, 48,000 floats. Render counts frames,
    // hence size() / 2.
    std::vector<float> out(48000 / 2 * 2);
    mixer.Render(out.data(), out.size() / 2);
    EXPECT_GT(Platform::AudioLevels::Of(out).Rms, 0.02f);

    profile.sound = profile.music = false;
    manager->Tick();
    manager->Play(Game::SoundEffect::SlotWinBig);
    mixer.Render(out.data(), out.size() / 2);  // the ramps and the fade run out
    mixer.Render(out.data(), out.size() / 2);
    // Exact zero is expected, not just quiet. The first render after the Tick may still carry the
    // ramps, and the second overwrites the buffer that is measured here.
    EXPECT_EQ(Platform::AudioLevels::Of(out).Peak, 0.0f);
}

#pragma once
// Plays the game's sounds on the audio device. At start it renders every effect and the
// play loop from their records (a sound whose record is missing or bad stays silent and
// is reported). It follows the profile's switches every frame, so a change in the
// settings popup (or a profile reset) is heard at once: Sound off mutes the effects bus
// and drops new effects, Music off stops the loop. While a full-screen ad is on screen
// both buses are muted; an ad's reward sparkles when the ad has gone.
#include "game/ads/iinterstitial_listener.h"
#include "game/ads/irewarded_video_listener.h"
#include "game/audio/iaudio_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/di/lifecycle.h"
#include "platform/scene/event.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Velmora::Platform {
class AssetDatabase;
class Clock;
class UiHitTester;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class IAdManager;
class IPreferencesManager;

class AudioManager final : public IAudioManager,
                           public IInterstitialListener,
                           public IRewardedVideoListener,
                           public Platform::IInitializable,
                           public Platform::ITickable,
                           public Platform::IDisposable {
public:
    using LogSink = std::function<void(const std::string&)>;

    static constexpr const char* EffectsFolder = "Audio/Effects/";
    static constexpr const char* PlayMusicPath = "Audio/Music/PlayLoop";
    static constexpr const char* PlayMusicName = "PlayLoop";
    // Pickups closer together than this make a run, whose steps climb this scale.
    static constexpr double PickupRunSeconds = 0.45;
    static constexpr std::array<int, 8> PickupRunSemitones{0, 2, 4, 7, 9, 12, 14, 16};
    // Headroom: an effect at its peak over the loop stays under the mixer's limiter.
    static constexpr float EffectVolume = 0.7f;
    static constexpr float MusicVolume = 0.8f;
    // Slot multipliers from these up sound the bigger fanfares.
    static constexpr int32_t SlotWinFrom = 3;
    static constexpr int32_t SlotWinBigFrom = 5;

    // Everything outlives the manager (application services). The ad manager and the
    // hit tester may be absent (tests without them).
    AudioManager(Platform::IAudioDevice& device, Platform::AssetDatabase& assets, const IPreferencesManager& profile,
                 const Platform::Clock& clock, IAdManager* adManager, Platform::UiHitTester* hitTester);
    ~AudioManager() override;

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    void Play(SoundEffect effect) override;
    void PlayChipCollected() override;
    void PlaySlotWin(int32_t multiplier) override;
    void PlayCoinsCount(float progress) override;
    void PlayChallengeResult(ChallengeResultType result) override;
    void StartMusic() override;
    void StopMusic() override;
    bool IsMusicWanted() const override { return _musicWanted; }

    // Reads the switches and the ad state and brings the device in line; Tick does it
    // every frame.
    void ApplySwitches();
    // Problems met while loading the sounds go here (and are kept until a sink is set).
    void SetLogSink(LogSink sink);

    // IInterstitialListener / IRewardedVideoListener: a full-screen ad's coming and going.
    void OnInterstitialLoaded(const std::string&) override {}
    void OnInterstitialFailed(const std::string&, const std::string&) override {}
    void OnInterstitialExpired(const std::string&) override {}
    void OnInterstitialClicked(const std::string&) override {}
    void OnInterstitialShown(const std::string& adUnitId) override;
    void OnInterstitialDismissed(const std::string& adUnitId) override;
    void OnRewardedVideoShown(const std::string& adUnitId) override;
    void OnRewardedVideoPlayFailed(const std::string& adUnitId, const std::string& errorMessage) override;
    void OnRewardedVideoRewardReceived(const std::string& adUnitId, const Platform::AdReward& reward,
                                       const Platform::AdInfo& adInfo) override;
    void OnRewardedVideoClosed(const std::string& adUnitId) override;

private:
    void PlayAt(SoundEffect effect, float pitch);
    void Report(const std::string& line);
    void AdGone();

    Platform::IAudioDevice& _device;
    Platform::AssetDatabase& _assets;
    const IPreferencesManager& _profile;
    const Platform::Clock& _clock;
    IAdManager* _adManager;
    Platform::UiHitTester* _hitTester;
    Platform::EventHandle _tapHandle = 0;

    std::array<Platform::SoundId, SoundEffectCount> _effects{};
    Platform::SoundId _music = Platform::NoSound;

    bool _musicWanted = false;
    bool _musicPlaying = false;
    bool _adOnScreen = false;
    bool _rewardWaiting = false;
    // What the device was last told: -1 unknown, else muted or not.
    std::array<int, Platform::IAudioDevice::BusCount> _busMuted{-1, -1};

    double _lastPickup = -1e9;
    size_t _pickupStep = 0;

    LogSink _log;
    std::vector<std::string> _unsaid;
};

}  // namespace Velmora::Game

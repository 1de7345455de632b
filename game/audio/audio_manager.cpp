/*
 * Turns game events into sounds and keeps the device's mutes and music loop in step with the
 * profile and the ads. Initialize loads the sounds and subscribes to ad events and taps; Dispose
 * undoes the subscriptions. In between, music requests and ad events only set flags, from which
 * ApplySwitches works out what the device should be doing, both right after a change and on every
 * Tick. Effects all go through PlayAt, which has the last word on whether they sound.
 */
#include "game/audio/audio_manager.h"

#include "game/ads/iad_manager.h"
#include "game/profile/ipreferences_manager.h"
#include "platform/app/clock.h"
#include "platform/assets/asset_database.h"
#include "platform/audio/synth.h"
#include "platform/ui/ui_hit_tester.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>

namespace Velmora::Game {

namespace {

// A sound is a pure function of its record, and the bank takes tens of milliseconds to
// render: a game started again in the same process (a reset, the tests' hundreds of
// starts) reuses what was rendered before. Only records that rendered are kept.
Platform::AudioBuffer Rendered(const nlohmann::json& record, const std::string& path) {
    static std::mutex lock;
    static std::map<std::string, Platform::AudioBuffer> rendered;
    // The record's text is part of the key, so a changed record at the same path is rendered anew.
    const std::string key = path + "\n" + record.dump();
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (const auto it = rendered.find(key); it != rendered.end()) return it->second;
    }
    // Rendered outside the lock, so a slow render doesn't hold up other callers. Two threads may
    // render the same record; emplace keeps the first and both return that one. A throw here
    // leaves the map as it was.
    Platform::AudioBuffer buffer = Platform::Synth::RenderRecord(record, path);
    const std::lock_guard<std::mutex> hold(lock);
    return rendered.emplace(key, std::move(buffer)).first->second;
}

}  // namespace

AudioManager::AudioManager(Platform::IAudioDevice& device, Platform::AssetDatabase& assets,
                           const IPreferencesManager& profile, const Platform::Clock& clock, IAdManager* adManager,
                           Platform::UiHitTester* hitTester)
    : _device(device), _assets(assets), _profile(profile), _clock(clock), _adManager(adManager), _hitTester(hitTester) {
    // Until Initialize has loaded an effect, PlayAt finds NoSound and stays quiet.
    _effects.fill(Platform::NoSound);
}

AudioManager::~AudioManager() = default;

void AudioManager::Initialize() {
    // Each load catches its own failure, so one bad record costs one sound and the rest still
    // load.
    const auto load = [this](const std::string& path, const std::string& name) {
        try {
            return _device.Load(name, Rendered(_assets.LoadJson(path), path));
        } catch (const std::exception& e) {
            Report(std::string("Sound '") + name + "' stays silent: " + e.what());
            return Platform::NoSound;
        }
    };
    for (size_t i = 0; i < SoundEffectCount; ++i)
        _effects[i] = load(std::string(EffectsFolder) + SoundEffectNames[i], SoundEffectNames[i]);
    _music = load(PlayMusicPath, PlayMusicName);

    if (_adManager) {
        _adManager->AddInterstitialListener(*this);
        _adManager->AddRewardedVideoListener(*this);
    }
    // A finger's tap on a button (the bots press buttons without one).
    if (_hitTester) _tapHandle = _hitTester->ButtonClicked.Add([this] { Play(SoundEffect::ButtonTap); });
    ApplySwitches();
}

void AudioManager::Dispose() {
    if (_adManager) {
        _adManager->RemoveInterstitialListener(*this);
        _adManager->RemoveRewardedVideoListener(*this);
    }
    if (_hitTester && _tapHandle) _hitTester->ButtonClicked.Remove(_tapHandle);
    _tapHandle = 0;
    if (_musicPlaying) _device.StopMusic();
    _musicPlaying = false;
}

void AudioManager::Tick() { ApplySwitches(); }

void AudioManager::ApplySwitches() {
    const bool effectsMuted = !_profile.Sound() || _adOnScreen;
    const bool musicMuted = !_profile.Music() || _adOnScreen;
    const auto mute = [this](Platform::AudioBus bus, bool muted) {
        // The stored -1 equals neither 0 nor 1, so the first call always reaches the device; after
        // that only a change does.
        int& told = _busMuted[static_cast<size_t>(bus)];
        if (told == static_cast<int>(muted)) return;
        told = static_cast<int>(muted);
        _device.SetBusMuted(bus, muted);
    };
    mute(Platform::AudioBus::Effects, effectsMuted);
    mute(Platform::AudioBus::Music, musicMuted);

    // An ad only mutes the loop, so it goes on where it was; the switch stops it.
    const bool musicOn = _musicWanted && _profile.Music() && _music != Platform::NoSound;
    // Compared with what is already playing, so the call on every frame doesn't restart the loop.
    if (musicOn && !_musicPlaying) _device.PlayMusic(_music, MusicVolume);
    if (!musicOn && _musicPlaying) _device.StopMusic();
    _musicPlaying = musicOn;
}

// A blocked effect is lost, not queued; a reward that must outlast an ad is held in _rewardWaiting
// instead.
void AudioManager::PlayAt(SoundEffect effect, float pitch) {
    if (!_profile.Sound() || _adOnScreen) return;
    const Platform::SoundId id = _effects[static_cast<size_t>(effect)];
    if (id != Platform::NoSound) _device.PlayOneShot(id, EffectVolume, pitch);
}

void AudioManager::Play(SoundEffect effect) { PlayAt(effect, 1.0f); }

void AudioManager::PlayChipCollected() {
    const double now = _clock.TimeAsDouble();
    // The gap is measured from the previous pickup, not from the start of the run: pickups at
    // 10.0, 10.3 and 10.6 give steps 0, 1 and 2, and one at 11.2 starts again at 0. From the
    // eighth on, a run stays on the top step.
    _pickupStep = now - _lastPickup <= PickupRunSeconds ? std::min(_pickupStep + 1, PickupRunSemitones.size() - 1) : 0;
    _lastPickup = now;
    // Twelve semitones double the pitch: step 3 is 7 semitones, about 1.5 times, and step 5 is
    // exactly twice.
    PlayAt(SoundEffect::ChipCollected, std::exp2(static_cast<float>(PickupRunSemitones[_pickupStep]) / 12.0f));
}

void AudioManager::PlaySlotWin(int32_t multiplier) {
    // The higher threshold is tested first: 5 is big, 3 and 4 are the middle fanfare, and anything
    // lower, zero included, is small.
    Play(multiplier >= SlotWinBigFrom ? SoundEffect::SlotWinBig
         : multiplier >= SlotWinFrom  ? SoundEffect::SlotWin
                                      : SoundEffect::SlotWinSmall);
}

void AudioManager::PlayChallengeResult(ChallengeResultType result) {
    Play(result == ChallengeResultType::Sad ? SoundEffect::ChallengeLose : SoundEffect::ChallengeWin);
}

void AudioManager::PlayCoinsCount(float progress) {
    // Up to a fifth higher by the last coin.
    PlayAt(SoundEffect::CoinsCount, std::exp2(std::clamp(progress, 0.0f, 1.0f) * 7.0f / 12.0f));
}

void AudioManager::StartMusic() {
    _musicWanted = true;
    ApplySwitches();
}

void AudioManager::StopMusic() {
    _musicWanted = false;
    ApplySwitches();
}

void AudioManager::OnInterstitialShown(const std::string&) {
    _adOnScreen = true;
    ApplySwitches();
}

void AudioManager::OnInterstitialDismissed(const std::string&) { AdGone(); }

void AudioManager::OnRewardedVideoShown(const std::string&) {
    _adOnScreen = true;
    ApplySwitches();
}

void AudioManager::OnRewardedVideoPlayFailed(const std::string&, const std::string&) { AdGone(); }

void AudioManager::OnRewardedVideoRewardReceived(const std::string&, const Platform::AdReward&,
                                                 const Platform::AdInfo&) {
    // PlayAt would drop the sound while the ad shows, so it waits for AdGone; a reward that comes
    // after the ad has closed plays at once.
    if (_adOnScreen)
        _rewardWaiting = true;
    else
        Play(SoundEffect::AdReward);
}

void AudioManager::OnRewardedVideoClosed(const std::string&) { AdGone(); }

// The order matters: the flag is cleared first, or PlayAt would drop the reward, and the effects
// bus is unmuted before the sound starts.
void AudioManager::AdGone() {
    _adOnScreen = false;
    ApplySwitches();
    if (_rewardWaiting) {
        _rewardWaiting = false;
        Play(SoundEffect::AdReward);
    }
}

void AudioManager::SetLogSink(LogSink sink) {
    _log = std::move(sink);
    // An empty sink leaves the backlog in place; a real one gets the held lines in the order they
    // were reported, once.
    if (!_log) return;
    auto lines = std::move(_unsaid);
    _unsaid.clear();
    for (const std::string& line : lines) _log(line);
}

void AudioManager::Report(const std::string& line) {
    if (_log)
        _log(line);
    else
        _unsaid.push_back(line);
}

}  // namespace Velmora::Game
